// CRC-32 against its definition, a bit at a time, and its published check
// value; the model's checksum against changed bits and lengths.
#include "restore/checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zelt::restore {
namespace {

// The definition: the reflected polynomial divided into the message one bit
// at a time, between two inversions.
std::uint32_t BitwiseCrc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

TEST(Crc32, MatchesTheCheckValue) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
}

// Every length up to three blocks of eight and every start in a block, so
// both the eight-byte steps and the bytes left after them are compared.
TEST(Crc32, MatchesTheBitwiseDefinitionAtEveryLengthAndContinues) {
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<char>(i * 37 + 11));
  for (std::size_t start = 0; start < 8; ++start)
    for (std::size_t length = 0; start + length <= bytes.size() && length <= 25; ++length) {
      const std::string_view piece = std::string_view(bytes).substr(start, length);
      EXPECT_EQ(Crc32(piece), BitwiseCrc32(piece)) << start << " " << length;
      for (std::size_t cut = 0; cut <= length; ++cut)
        EXPECT_EQ(Crc32(piece.substr(cut), Crc32(piece.substr(0, cut))), BitwiseCrc32(piece))
            << start << " " << length << " " << cut;
    }
}

// Any one bit changed, at every place of every length up to three blocks of
// 32 bytes (the steps and the bytes after them), and any byte added or taken
// away, changes the model's checksum.
TEST(ModelChecksum, ChangesWithEveryBitAndLength) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>(i * 37 + 11));
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    const std::string piece = bytes.substr(0, length);
    const std::uint32_t sum = ModelChecksum(piece);
    if (length > 0) {
      EXPECT_NE(ModelChecksum(piece.substr(0, length - 1)), sum) << length;
      EXPECT_NE(ModelChecksum(piece.substr(0, length - 1) + '\0'), sum) << length;
    }
    for (std::size_t bit = 0; bit < 8 * length; ++bit) {
      std::string flipped = piece;
      flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << bit % 8));
      EXPECT_NE(ModelChecksum(flipped), sum) << length << " " << bit;
    }
  }
}

}  // namespace
}  // namespace zelt::restore
