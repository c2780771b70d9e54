#include "engine/sigma_bytes.h"

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/passes.h"

namespace zelt {
namespace {

// A run of byte values [First, Last].
struct TByteRange {
  std::uint8_t First = 0;
  std::uint8_t Last = 0;
};

// The delimiters after which σ ends a word, as the fewest runs of bytes.
struct TDelimiterRuns {
  std::array<TByteRange, SigmaDelimiters.size()> Runs{};
  std::size_t Count = 0;
};

constexpr TDelimiterRuns MakeDelimiterRuns() {
  std::array<bool, 128> set{};
  for (const char16_t c : SigmaDelimiters) set[c] = true;
  TDelimiterRuns d;
  for (int c = 0; c < 128; ++c) {
    if (!set[c]) continue;
    if (d.Count > 0 && d.Runs[d.Count - 1].Last + 1 == c)
      d.Runs[d.Count - 1].Last = static_cast<std::uint8_t>(c);
    else
      d.Runs[d.Count++] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c)};
  }
  return d;
}
constexpr TDelimiterRuns kDelimiterRuns = MakeDelimiterRuns();

// Whether the σ whose last byte is at `i` of `text` ends a word: a
// delimiter, a line end (`sep`, if any) or the end of `text` follows it.
bool EndsWord(const char* text, std::size_t size, std::size_t i, std::string_view sep) {
  const std::size_t next = i + 1;
  if (next == size) return true;
  const auto c = static_cast<std::uint8_t>(text[next]);
  for (std::size_t r = 0; r < kDelimiterRuns.Count; ++r)
    if (c >= kDelimiterRuns.Runs[r].First && c <= kDelimiterRuns.Runs[r].Last) return true;
  return !sep.empty() && text[next] == sep[0] &&
         (sep.size() == 1 || (next + 1 < size && text[next + 1] == sep[1]));
}

// FinalSigmaBytes for σ of `kLead` + 1 bytes (one or two).
template <std::size_t kLead>
void FinalSigmaOf(char* text, std::size_t size, std::string_view sep, TSigmaBytes sigma) {
  const char last = sigma.Sigma.back();
  std::size_t i = kLead;
#if defined(__SSE2__)
  const auto load = [text](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
  };
  const __m128i sigmaLast = _mm_set1_epi8(last);
  const __m128i sigmaFirst = _mm_set1_epi8(sigma.Sigma.front());
  const __m128i change = _mm_set1_epi8(static_cast<char>(sigma.FinalLast - last));
  const __m128i sep0 = _mm_set1_epi8(sep.empty() ? '\0' : sep[0]);
  const __m128i sep1 = _mm_set1_epi8(sep.size() < 2 ? '\0' : sep[1]);
  const __m128i ones = _mm_set1_epi8(-1);
  const bool oneByteSep = sep.size() == 1;
  // Each chunk reads two bytes beyond itself; the byte before the first
  // chunk is the last of `previous`.
  __m128i previous = _mm_set1_epi8(size > 0 ? text[0] : '\0');
  for (; i + 18 <= size; i += 16) {
    const __m128i chunk = load(i);
    __m128i sigmas = _mm_cmpeq_epi8(chunk, sigmaLast);
    if constexpr (kLead == 1) {
      // The byte before each, from registers: reading it back from memory
      // just stored would stall.
      const __m128i before = _mm_or_si128(_mm_slli_si128(chunk, 1), _mm_srli_si128(previous, 15));
      sigmas = _mm_and_si128(sigmas, _mm_cmpeq_epi8(before, sigmaFirst));
      previous = chunk;
    }
    const __m128i next = load(i + 1);
    __m128i ends = _mm_setzero_si128();
    for (std::size_t r = 0; r < kDelimiterRuns.Count; ++r) {
      // c - First <= Last - First, unsigned.
      const __m128i off =
          _mm_sub_epi8(next, _mm_set1_epi8(static_cast<char>(kDelimiterRuns.Runs[r].First)));
      const __m128i width = _mm_set1_epi8(
          static_cast<char>(kDelimiterRuns.Runs[r].Last - kDelimiterRuns.Runs[r].First));
      ends = _mm_or_si128(ends, _mm_cmpeq_epi8(_mm_min_epu8(off, width), off));
    }
    if (!sep.empty()) {
      const __m128i second = oneByteSep ? ones : _mm_cmpeq_epi8(load(i + 2), sep1);
      ends = _mm_or_si128(ends, _mm_and_si128(_mm_cmpeq_epi8(next, sep0), second));
    }
    const __m128i finals = _mm_and_si128(sigmas, ends);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text + i),
                     _mm_add_epi8(chunk, _mm_and_si128(finals, change)));
  }
#endif
  for (; i < size; ++i)
    if (text[i] == last && std::string_view(text + i - kLead, kLead + 1) == sigma.Sigma &&
        EndsWord(text, size, i, sep))
      text[i] = sigma.FinalLast;
}

}  // namespace

void FinalSigmaBytes(char* text, std::size_t size, std::string_view sep, TSigmaBytes sigma) {
  // Positions are those of σ's last byte, the one ς changes; σ is too
  // frequent, and where it ends a word too random, to test it by test, so
  // sixteen positions are decided at once without a branch.
  if (sigma.Sigma.size() == 1)
    FinalSigmaOf<0>(text, size, sep, sigma);
  else
    FinalSigmaOf<1>(text, size, sep, sigma);
}

}  // namespace zelt
