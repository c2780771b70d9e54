#include "restore/checksum.h"

#include "restore/model_format.h"

#include <algorithm>
#include <array>

namespace zelt::restore {
namespace {

// Eight bytes at a time ("slicing by 8"): table k holds the CRC of a byte
// followed by k zero bytes, so the model is checked at several bytes a cycle
// rather than one.
using TCrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr TCrcTables MakeTables() {
  TCrcTables t{};
  for (std::uint32_t b = 0; b < 256; ++b) {
    std::uint32_t c = b;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    t[0][b] = c;
  }
  for (std::size_t k = 1; k < t.size(); ++k)
    for (std::size_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
  return t;
}

constexpr TCrcTables kTables = MakeTables();

std::uint32_t Byte(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  crc = ~crc;
  std::size_t at = 0;
  for (; bytes.size() - at >= 8; at += 8) {
    const std::uint32_t low = crc ^ (Byte(bytes, at) | Byte(bytes, at + 1) << 8 |
                                     Byte(bytes, at + 2) << 16 | Byte(bytes, at + 3) << 24);
    crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
          kTables[4][low >> 24] ^ kTables[3][Byte(bytes, at + 4)] ^
          kTables[2][Byte(bytes, at + 5)] ^ kTables[1][Byte(bytes, at + 6)] ^
          kTables[0][Byte(bytes, at + 7)];
  }
  for (; at < bytes.size(); ++at) crc = (crc >> 8) ^ kTables[0][(crc ^ Byte(bytes, at)) & 0xFF];
  return ~crc;
}

namespace {

std::uint64_t Load64(const char* p) {
  return LoadLittleEndian<std::uint64_t>(p);
}

constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;

// One step: the xor, the odd factor and the shifted xor each map states one to one.
std::uint64_t Mix(std::uint64_t state, std::uint64_t word) {
  state = (state ^ word) * kOdd;
  return state ^ (state >> 31);
}

}  // namespace

std::uint32_t ModelChecksum(std::string_view bytes) {
  std::uint64_t lane[4] = {1, 2, 3, 4};
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 32; p += 32, left -= 32)
    for (std::size_t k = 0; k < 4; ++k) lane[k] = Mix(lane[k], Load64(p + 8 * k));
  char tail[32] = {};
  std::copy(p, p + left, tail);
  for (std::size_t k = 0; k < 4; ++k) lane[k] = Mix(lane[k], Load64(tail + 8 * k));
  std::uint64_t h = bytes.size();
  for (const std::uint64_t l : lane) h = Mix(h, l);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace zelt::restore
