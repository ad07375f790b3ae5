#pragma once
#include <string>
#include <string_view>

// The text of one of kelvaro-sim's own files that a run writes much into
// (the trace, the pin dump), handed to the OS in large pieces. The first
// write that fails is remembered for the end, and nothing more is written.
class OutputBuffer {
 public:
  OutputBuffer() = default;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;
  ~OutputBuffer();  // closes without a word

  void Open(int descriptor);
  bool IsOpen() const { return descriptor_ >= 0; }
  // What the writer adds to; handed on by Append and HandOnWhenLarge.
  std::string& Text() { return text_; }
  void Append(std::string_view text);
  void HandOnWhenLarge();
  // Hands on the rest and closes: false when a write or the close failed.
  bool Close();

 private:
  void HandOn();
  int descriptor_ = -1;
  std::string text_;
  bool failed_ = false;
};
