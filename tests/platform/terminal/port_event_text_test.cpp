/*
 * Checks the sentence the operator reads for a port event. Each table row pairs an event with its
 * full text, so a changed word, path or number shows up. The rows on stretched pulses share one
 * beginning and differ in the likely cause.
 */
#include "platform/terminal/port_event_text.h"

#include <gtest/gtest.h>

namespace {

// The events the ppdev and direct-access tests do not word through a run of
// their own: each cause of stretched pulses, and a claim that only waits.
TEST(PortEventTextTest, EachEventIsWordedForTheOperator) {
  const std::string kPulse = "1 programming pulse lasted more than twice the time asked for: cell 12 "
                             "2018 ms of 20; likely cause: ";
  // Builds an event with one pulse, at cell 12, that was to last 20 ms and took 2018, well over
  // the limit of twice the time, 40.
  auto stretched = [](PulseCause cause, const std::string& device) {
    return PulsesStretched{1, {{12, 20, 2018}}, 2018, cause, device};
  };
  // The empty text in the first row is a rule of its own: a claim that may wait is not reported to
  // the operator.
  const struct {
    PortEvent event;
    std::string text;
  } cases[] = {
      {PortClaimMayWait{}, ""},
      {PortHeldByAnother{"/dev/parport1"},
       "another program holds /dev/parport1; kelvaro waits until it lets go (Ctrl-C ends the wait)"},
      {PortReachedDirectly{2, "/dev/parport1"},
       "printer port 2 is reached directly, without /dev/parport1: another driver (lp, say) may use "
       "the port meanwhile; loading ppdev (sudo modprobe ppdev) prevents that"},
      {stretched(PulseCause::SharedPortWait, "/dev/parport0"),
       kPulse + "a program that waited for the shared port /dev/parport0 (ppdev holds every request "
                "meanwhile); unload lp (sudo modprobe -r lp) for a burn"},
      {stretched(PulseCause::AdapterRequests, "/dev/parport2"),
       kPulse + "every access to /dev/parport2 is a request to its adapter"},
      {stretched(PulseCause::LateMachine, ""),
       kPulse + "the machine did not run kelvaro in time (a heavy load, or the process stopped)"},
  };
  for (const auto& c : cases) EXPECT_EQ(PortEventText(c.event), c.text);
}

}  // namespace
