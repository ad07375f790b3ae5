#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <thread>

// Bytes written into a pipe, or a FIFO once a reader opens it, by a thread of
// its own; at its end a writer still waiting gives up.
class StreamWriter {
 public:
  explicit StreamWriter(std::string bytes) {
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    read_ = ends[0];
    int write = ends[1];
    thread_ = std::thread([write, bytes = std::move(bytes)] {
      WriteAll(write, bytes);
      close(write);
    });
  }
  StreamWriter(std::string bytes, std::string fifo) : fifo_(std::move(fifo)) {
    thread_ = std::thread([this, bytes = std::move(bytes)] {
      int write = open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
      WriteAll(write, bytes);
      close(write);
    });
  }
  ~StreamWriter() {
    if (read_ >= 0) close(read_);  // a write into it fails with EPIPE
    // A reader that never came: this one lets the writer's open return.
    int reader = fifo_.empty() ? -1 : open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    thread_.join();
    if (reader >= 0) close(reader);
  }
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;
  // The pipe's reading end, as the program opens it.
  std::string Name() const { return "/dev/fd/" + std::to_string(read_); }

 private:
  static void WriteAll(int descriptor, std::string_view bytes) {
    while (descriptor >= 0 && !bytes.empty()) {
      ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
      if (written <= 0) return;
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }
  int read_ = -1;
  std::string fifo_;
  std::thread thread_;
};
