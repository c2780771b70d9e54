#include "restore/line_tokens.h"

#include <algorithm>
#include <array>

#include "engine/passes.h"

namespace zelt::restore {
namespace {

bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x00A0 || c == u'\r' || c == u'\n';
}
// Letters of any script, so that "café" or "Ελλάδα" stay one run.
bool IsRunChar(char16_t c) {
  if (IsAsciiLetter(c) || IsDigit(c)) return true;
  if (c < 0xC0) return false;
  if (c == 0xD7 || c == 0xF7) return false;
  return c < 0x2000;
}

bool StartsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = s[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

// Domains that a Greeklish word followed by a full stop is unlikely to spell.
constexpr std::array<std::u16string_view, 9> kDomains = {u"com", u"org",  u"net", u"gr", u"eu",
                                                         u"io",  u"info", u"edu", u"gov"};

bool LooksLikeAddress(std::u16string_view chunk) {
  if (chunk.find_first_of(u".@:") == std::u16string_view::npos) return false;
  if (chunk.find(u"://") != std::u16string_view::npos) return true;
  if (StartsWithNoCase(chunk, u"www.")) return true;
  const std::size_t at = chunk.find(u'@');
  if (at != std::u16string_view::npos && at > 0 &&
      chunk.find(u'.', at) != std::u16string_view::npos)
    return true;
  const std::size_t dot = chunk.rfind(u'.');
  if (dot == std::u16string_view::npos || dot == 0) return false;
  const std::u16string_view last = chunk.substr(dot + 1);
  for (std::u16string_view d : kDomains)
    if (last.size() == d.size() && StartsWithNoCase(last, d)) return true;
  return false;
}

constexpr std::u16string_view kOpeners = u"([{\"'<«";
constexpr std::u16string_view kClosers = u".,;:!?)]}\"'>»";

}  // namespace

void SplitLine(std::u16string_view line, bool preserveHtml, std::vector<TToken>& out,
               std::vector<bool>& kept) {
  out.clear();
  kept.assign(line.size(), false);
  if (preserveHtml) {
    kept = TagMask(line);
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != u'&' || kept[i]) continue;
      std::size_t j = i + 1;
      if (j < line.size() && line[j] == u'#') ++j;
      const std::size_t nameStart = j;
      while (j < line.size() && j - nameStart < 32 && (IsAsciiLetter(line[j]) || IsDigit(line[j])))
        ++j;
      if (j > nameStart && j < line.size() && line[j] == u';')
        std::fill(kept.begin() + i, kept.begin() + j + 1, true);
    }
  }
  // Addresses: whitespace-separated chunks outside kept spans, trimmed of punctuation.
  for (std::size_t i = 0; i < line.size();) {
    if (IsSpace(line[i]) || kept[i]) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < line.size() && !IsSpace(line[j]) && !kept[j]) ++j;
    std::size_t b = i, e = j;
    while (b < e && kOpeners.find(line[b]) != std::u16string_view::npos) ++b;
    while (e > b && kClosers.find(line[e - 1]) != std::u16string_view::npos) --e;
    if (b < e && LooksLikeAddress(line.substr(b, e - b)))
      std::fill(kept.begin() + b, kept.begin() + e, true);
    i = j;
  }
  auto push = [&](std::size_t begin, std::size_t end, TTokenKind kind) {
    if (!out.empty() && out.back().kind == kind && kind != TTokenKind::word &&
        out.back().begin + out.back().length == begin)
      out.back().length += end - begin;
    else
      out.push_back({begin, end - begin, kind});
  };
  for (std::size_t i = 0; i < line.size();) {
    if (kept[i]) {
      std::size_t j = i;
      while (j < line.size() && kept[j]) ++j;
      push(i, j, TTokenKind::kept);
      i = j;
      continue;
    }
    if (!IsRunChar(line[i])) {
      push(i, i + 1, TTokenKind::other);
      ++i;
      continue;
    }
    std::size_t j = i;
    bool letters = false, ascii = true, otherDigits = false;
    while (j < line.size() && !kept[j] && IsRunChar(line[j])) {
      const char16_t c = line[j];
      if (IsAsciiLetter(c))
        letters = true;
      else if (IsDigit(c))
        otherDigits |= c != u'3' && c != u'4' && c != u'8';
      else
        ascii = false;
      ++j;
    }
    // Greeklish uses 3, 4, 8 for ξ, ψ, θ at the start or inside words ("8a",
    // "ka8e"), hardly ever at the end, where a digit is a name's ("mp3", "win8").
    const bool digitLast = IsDigit(line[j - 1]);
    if (!letters && ascii)
      push(i, j, TTokenKind::other);
    else if (ascii && !otherDigits && !digitLast)
      push(i, j, TTokenKind::word);
    else
      push(i, j, TTokenKind::kept);
    i = j;
  }
}

}  // namespace zelt::restore
