// The checksums against their standards' own test vectors, and against the
// tools a user reproduces them with.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "jobs/cell_digest.h"
#include "jobs/crc32.h"
#include "jobs/sha1.h"
#include "support/peer_tools.h"
#include "texts/hex_number.h"

namespace {

// The digest as sha1sum writes it.
std::string Hex(const std::array<uint32_t, 5>& digest) {
  std::string hex;
  for (uint32_t word : digest) hex += DigestWordInHex(word);
  return hex;
}

struct Vector {
  std::string bytes;
  uint32_t crc;
  std::string sha1;
};

TEST(ChecksumTest, GivesTheStandardsTestVectors) {
  const Vector vectors[] = {
      {"", 0x00000000, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", 0x352441C2, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"123456789", 0xCBF43926, "f7c3bc1d808e04732adf679965ccc34ca7ae3441"},
      // 56 bytes: the padding needs a block of its own.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 0x171A3F5F,
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), 0xDC25BFBC, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.bytes.substr(0, 20));
    Crc32 crc;
    Sha1 sha1;
    for (char c : v.bytes) crc.Add(static_cast<uint8_t>(c)), sha1.Add(static_cast<uint8_t>(c));
    EXPECT_EQ(crc.Value(), v.crc);
    EXPECT_EQ(Hex(sha1.Digest()), v.sha1);
  }
}

TEST(ChecksumTest, ADigestCanBeAskedForAndGoOn) {
  Sha1 sha1;
  for (char c : std::string("ab")) sha1.Add(static_cast<uint8_t>(c));
  EXPECT_EQ(Hex(sha1.Digest()), "da23614e02469a0d7c7bd1bdab5c9c474b1904dc");
  sha1.Add('c');
  EXPECT_EQ(Hex(sha1.Digest()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(ChecksumTest, ADigestKnowsItsRangeAndWhetherAllWasErased) {
  CellDigest digest;
  EXPECT_TRUE(digest.OnlyErased());
  digest.Add(0xFFFE, 0xFF);
  digest.Add(0xFFFF, 0xFF);
  EXPECT_TRUE(digest.OnlyErased());
  EXPECT_TRUE(digest.Consecutive());
  digest.Add(0x0000, 0x02);  // past FFFFh the count goes on at 0000h
  EXPECT_FALSE(digest.Consecutive());
  EXPECT_FALSE(digest.OnlyErased());
  EXPECT_EQ(digest.Count(), 3);
  EXPECT_EQ(digest.First(), 0xFFFE);
  EXPECT_EQ(digest.Last(), 0x0000);
  EXPECT_EQ(digest.Sum16(), 0x0200);  // FFh + FFh + 02h, kept in 16 bits
}

// sha1sum and libarchive-zip-perl's crc32 on the same bytes.
TEST(ChecksumTest, TheToolsGiveTheSame) {
  SKIP_WITHOUT("crc32");
  SKIP_WITHOUT("sha1sum");
  TempDir dir;
  std::string bytes;
  CellDigest digest;
  for (uint32_t i = 0; i < 70000; ++i) {
    uint8_t byte = static_cast<uint8_t>((i * 2654435761u) >> 13);
    bytes.push_back(static_cast<char>(byte));
    digest.Add(static_cast<uint16_t>(i), byte);
  }
  WriteWholeFile(dir.File("bytes.bin"), bytes);
  ASSERT_TRUE(RunTool("crc32 bytes.bin >crc.txt && sha1sum <bytes.bin >sha1.txt", dir));
  EXPECT_EQ(ReadLines(dir.File("crc.txt")), std::vector<std::string>{DigestWordInHex(digest.Crc())});
  EXPECT_EQ(ReadLines(dir.File("sha1.txt")), std::vector<std::string>{Hex(digest.Sha1Digest()) + "  -"});
}

}  // namespace
