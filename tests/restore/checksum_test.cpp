// CRC-32 against its definition, a bit at a time, and its published check value.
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

}  // namespace
}  // namespace zelt::restore
