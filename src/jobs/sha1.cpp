/*
 * Computes a SHA-1 digest from bytes added one at a time. They gather in a 64-byte block; the byte
 * that fills it starts the compression, which folds the block into the five state words and
 * empties it.
 */
#include "jobs/sha1.h"

namespace {

// n must lie between 1 and 31, as a shift by 32 is undefined.
uint32_t Rotated(uint32_t x, int n) { return x << n | x >> (32 - n); }

}  // namespace

void Sha1::Add(uint8_t byte) {
  block_[filled_++] = byte;
  ++bytes_;
  if (filled_ == block_.size()) Compress();
}

void Sha1::Compress() {
  std::array<uint32_t, 80> w;
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t{block_[4 * i]} << 24 | uint32_t{block_[4 * i + 1]} << 16 | uint32_t{block_[4 * i + 2]} << 8 |
           block_[4 * i + 3];
  for (int i = 16; i < 80; ++i) w[i] = Rotated(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d), k = 0x5A827999;
    } else if (i < 40) {
      f = b ^ c ^ d, k = 0x6ED9EBA1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d, k = 0xCA62C1D6;
    }
    uint32_t next = Rotated(a, 5) + f + e + k + w[i];
    e = d, d = c, c = Rotated(b, 30), b = a, a = next;
  }
  state_[0] += a, state_[1] += b, state_[2] += c, state_[3] += d, state_[4] += e;
  filled_ = 0;
}

// The padding goes into a copy, so the running digest goes on unchanged.
std::array<uint32_t, 5> Sha1::Digest() const {
  Sha1 last = *this;
  // Counted from this object, since the padding raises the copy's own count.
  uint64_t bits = bytes_ * 8;
  // With 3 bytes waiting, this one and 52 zeros reach 56; with 60 waiting, the zeros first fill
  // this block and run on into the next.
  last.Add(0x80);
  while (last.filled_ != 56) last.Add(0);
  // The eight length bytes, highest first, take the block from 56 to 64, so the last one starts
  // the final compression.
  for (int shift = 56; shift >= 0; shift -= 8) last.Add(static_cast<uint8_t>(bits >> shift));
  return last.state_;
}
