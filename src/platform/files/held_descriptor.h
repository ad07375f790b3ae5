#pragma once
#include <unistd.h>

#include <utility>

// A descriptor with one holder, closed when the holder lets it go; moved,
// never copied, so that it is closed once.
class HeldDescriptor {
 public:
  HeldDescriptor() = default;
  explicit HeldDescriptor(int descriptor) : descriptor_(descriptor) {}
  HeldDescriptor(HeldDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  HeldDescriptor& operator=(HeldDescriptor&& other) noexcept {
    if (this != &other) {
      Release();
      descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
  }
  HeldDescriptor(const HeldDescriptor&) = delete;
  HeldDescriptor& operator=(const HeldDescriptor&) = delete;
  ~HeldDescriptor() { Release(); }

  int Get() const { return descriptor_; }
  bool Held() const { return descriptor_ >= 0; }

 private:
  void Release() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
  }
  int descriptor_ = -1;
};
