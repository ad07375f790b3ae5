#pragma once
#include <cstdint>
#include <optional>
#include <string>

// One line per call that reached the emulated kernel, written at once so that
// no end of the program loses one:
//
//   open /dev/parport0 ok          close ok
//   base-addr parport0 ok          ioperm 0378 3 on EPERM
//   PPEXCL ok                      PPCLAIM ENXIO
//   PPWCONTROL 0B ok               PPRSTATUS 7F ok
//   PPCLAIM blocks                 (before a claim waits for another holder)
//
// The last word is "ok" or the error's name; a byte in two hex digits stands
// where the request carries one: the value as the program passed it, or as
// it was answered.
class RequestLog {
 public:
  // No file: nothing is written.
  void Open(int descriptor) { descriptor_ = descriptor; }
  void Line(const std::string& what, int error);
  void Line(const std::string& what, uint8_t byte, int error);
  void Note(const std::string& line);

 private:
  int descriptor_ = -1;
};
