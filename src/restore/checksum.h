#pragma once
// CRC-32 as zlib, PNG and Ethernet compute it (polynomial 0xEDB88320 in
// reflected form, all ones at the start and at the end): what the restore
// model's bytes are checked with.

#include <cstdint>
#include <string_view>

namespace zelt::restore {

/// The CRC-32 of `bytes`; `crc` a previous result continues it over more bytes.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace zelt::restore
