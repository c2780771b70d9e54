#pragma once
// Checksums: CRC-32 (polynomial 0xEDB88320 in reflected form, all ones at the
// start and at the end), and the restore model's own, which is checked on
// every start and so is made for speed.

#include <cstdint>
#include <string_view>

namespace zelt::restore {

/// The CRC-32 of `bytes`; `crc` a previous result continues it over more bytes.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

/// The checksum of a restore model's bytes: four independent lanes of
/// 64 bits, each 8 bytes mixed in by steps that never map two states to one,
/// so a changed bit always changes the 64-bit result; folded to 32 bits.
/// Several bytes a cycle, at about the speed memory is read.
std::uint32_t ModelChecksum(std::string_view bytes);

}  // namespace zelt::restore
