#pragma once
// Splits a fuzzer's bytes into the values a target needs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelt::fuzz {

class TFuzzInput {
 public:
  TFuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  bool Bool() { return (Byte() & 1) != 0; }

  /// Up to `max` characters, each one of the Windows-1253 set or, now and
  /// then, any UTF-16 unit.
  std::u16string Text(std::size_t max);

  /// All that is left, as characters.
  std::u16string RestAsText();

  std::string_view Rest() const { return rest_; }

 private:
  char16_t Char();
  std::string_view rest_;
};

}  // namespace zelt::fuzz
