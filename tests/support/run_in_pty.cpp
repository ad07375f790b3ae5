/*
 * Runs a program on a pseudo-terminal and puts the difference between two sets of terminal modes
 * into words. RunProcess supplies the modes from before and after the run; ModeDifferences
 * compares them field by field and appends each difference to one string, which stays empty when
 * the compared fields are equal.
 */
#include "run_in_pty.h"

#include <cstdio>

namespace {

struct Flag {
  tcflag_t bit;
  const char* name;
};

// Bits listed in these tables are reported by name; a changed bit missing from its table still
// shows up, as a number.
const Flag kInputFlags[] = {{IGNBRK, "IGNBRK"}, {BRKINT, "BRKINT"}, {IGNPAR, "IGNPAR"},
                            {PARMRK, "PARMRK"}, {INPCK, "INPCK"},   {ISTRIP, "ISTRIP"},
                            {INLCR, "INLCR"},   {IGNCR, "IGNCR"},   {ICRNL, "ICRNL"},
                            {IXON, "IXON"},     {IXANY, "IXANY"},   {IXOFF, "IXOFF"},
                            {IMAXBEL, "IMAXBEL"}, {IUTF8, "IUTF8"}};
const Flag kOutputFlags[] = {{OPOST, "OPOST"}, {ONLCR, "ONLCR"}, {OCRNL, "OCRNL"},
                             {ONOCR, "ONOCR"}, {ONLRET, "ONLRET"}};
const Flag kLocalFlags[] = {{ISIG, "ISIG"},       {ICANON, "ICANON"},   {ECHO, "ECHO"},
                            {ECHOE, "ECHOE"},     {ECHOK, "ECHOK"},     {ECHONL, "ECHONL"},
                            {NOFLSH, "NOFLSH"},   {TOSTOP, "TOSTOP"},   {ECHOCTL, "ECHOCTL"},
                            {ECHOPRT, "ECHOPRT"}, {ECHOKE, "ECHOKE"},   {IEXTEN, "IEXTEN"}};

struct ControlCharacter {
  size_t index;
  const char* name;
};

const ControlCharacter kControlCharacters[] = {
    {VINTR, "VINTR"}, {VQUIT, "VQUIT"},   {VERASE, "VERASE"},     {VKILL, "VKILL"},
    {VEOF, "VEOF"},   {VTIME, "VTIME"},   {VMIN, "VMIN"},         {VSTART, "VSTART"},
    {VSTOP, "VSTOP"}, {VSUSP, "VSUSP"},   {VEOL, "VEOL"},         {VREPRINT, "VREPRINT"},
    {VWERASE, "VWERASE"}, {VLNEXT, "VLNEXT"}, {VEOL2, "VEOL2"}};

// An index without a name gives its position, such as "c_cc[20]", so a change there is reported as
// well.
std::string ControlName(size_t index) {
  for (const ControlCharacter& character : kControlCharacters)
    if (character.index == index) return character.name;
  return "c_cc[" + std::to_string(index) + "]";
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

// Appends one entry for each named flag that changed: ICANON and ECHO before, ICANON alone after,
// gives "lflag ECHO on -> off; ".
template <size_t N>
void CompareFlags(const char* field, tcflag_t before, tcflag_t after, const Flag (&named)[N],
                  std::string& differences) {
  // Starts with every bit that differs; the loop strikes out the named ones, and what is left has
  // no name in the table.
  tcflag_t unnamed = before ^ after;
  for (const Flag& flag : named) {
    unnamed &= ~flag.bit;
    if ((before & flag.bit) == (after & flag.bit)) continue;
    differences += std::string(field) + " " + flag.name + " " + OnOff(before & flag.bit) +
                   " -> " + OnOff(after & flag.bit) + "; ";
  }
  // Prints the whole field in octal, named bits included, and not just the bits that are left
  // over.
  if (unnamed != 0) {
    char text[96];
    snprintf(text, sizeof text, "%s %#lo -> %#lo; ", field, static_cast<unsigned long>(before),
             static_cast<unsigned long>(after));
    differences += text;
  }
}

}  // namespace

TerminalRun RunInPty(const std::vector<std::string>& command, const std::vector<OperatorStep>& steps,
                     const std::string& directory, int timeoutMs) {
  // The initial input is empty: whatever is typed comes from the steps, once their text has shown.
  return RunProcess(Streams::Terminal, command, "", steps, directory, timeoutMs);
}

std::string ModeDifferences(const termios& before, const termios& after) {
  std::string differences;
  CompareFlags("iflag", before.c_iflag, after.c_iflag, kInputFlags, differences);
  CompareFlags("oflag", before.c_oflag, after.c_oflag, kOutputFlags, differences);
  CompareFlags("lflag", before.c_lflag, after.c_lflag, kLocalFlags, differences);
  // This field has no table of names, so a change is given as both whole values in octal.
  if (before.c_cflag != after.c_cflag) {
    char text[64];
    snprintf(text, sizeof text, "cflag %#lo -> %#lo; ", static_cast<unsigned long>(before.c_cflag),
             static_cast<unsigned long>(after.c_cflag));
    differences += text;
  }
  for (size_t i = 0; i < NCCS; ++i) {
    if (before.c_cc[i] == after.c_cc[i]) continue;
    // The characters are written as numbers, since many are unprintable: an interrupt character
    // going from Ctrl-C to none reads "VINTR 3 -> 0; ".
    differences += ControlName(i) + " " + std::to_string(before.c_cc[i]) + " -> " +
                   std::to_string(after.c_cc[i]) + "; ";
  }
  return differences;
}
