/*
 * Stores each text as one file, a line-based header followed by the encoded text, and reads it
 * back. KeepText writes the header fields in the order in which ParseHeader takes them, so the two
 * must change together. Listing reads only the start of each file for a preview, while loading
 * reads it whole; both go through ParseHeader and DecodeText. No state is held in memory: the
 * folder is the store, and the suffix marks the files that belong to it.
 */
#include "files/recovery_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <random>
#include <string_view>
#include <system_error>

#include "engine/utf8.h"
#include "files/load_save.h"
#include "files/posix_io.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "ZELT kept text 1\n";
constexpr std::string_view kSuffix = ".zelt-text";
constexpr std::size_t kPreviewBytes = 4096;
constexpr std::size_t kPreviewChars = 80;

// One header line's value may hold any byte but a line break.
std::string Escaped(std::string_view s) {
  std::string out;
  for (const char c : s) {
    // Backslashes are doubled so that a name holding a real backslash followed by n is not read
    // back as a line break.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept as it is.
    if (s[i] == '\\' && i + 1 < s.size()) {
      out += s[++i] == 'n' ? '\n' : s[i];
    } else {
      out += s[i];
    }
  }
  return out;
}

// The header of a kept file and where its text starts.
struct THeader {
  std::int64_t Time = 0;
  std::string FormerName;
  TTextFormat Format;
  std::size_t TextStart = 0;
};

// Takes the line after `at` in `bytes` that starts with `key` and a space.
std::optional<std::string_view> Field(std::string_view bytes, std::size_t& at,
                                      std::string_view key) {
  // On failure `at` stays put; on success it moves past the line break. From "time 5\nfile x\n"
  // the key "time" yields "5" and leaves `at` on "file".
  const std::size_t end = bytes.find('\n', at);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view line = bytes.substr(at, end - at);
  if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ')
    return std::nullopt;
  at = end + 1;
  return line.substr(key.size() + 1);
}

template <typename T>
bool Number(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x" and an empty value are both refused.
  return ec == std::errc() && end == text.data() + text.size();
}

std::optional<THeader> ParseHeader(std::string_view bytes) {
  if (!bytes.starts_with(kMagic)) return std::nullopt;
  THeader h;
  std::size_t at = kMagic.size();
  const auto time = Field(bytes, at, "time");
  const auto file = Field(bytes, at, "file");
  const auto format = Field(bytes, at, "format");
  // One check covers all three fields, as a field that failed to match leaves the others to be
  // tried from the same place.
  if (!time || !file || !format || !Number(*time, h.Time)) return std::nullopt;
  h.FormerName = Unescaped(*file);
  int encoding = 0, lineEnd = 0, bom = 0;
  const std::string_view f = *format;
  // For "0 1 0" the first space is at 1 and the last at 3, which cuts out three numbers. With one
  // space or none the two positions are equal, and the header is refused.
  const std::size_t a = f.find(' '), b = f.rfind(' ');
  if (a == b || !Number(f.substr(0, a), encoding) || !Number(f.substr(a + 1, b - a - 1), lineEnd) ||
      !Number(f.substr(b + 1), bom) || encoding < 0 || encoding > 3 || lineEnd < 0 || lineEnd > 1 ||
      bom < 0 || bom > 1)
    return std::nullopt;
  // The casts rely on the range checks above, since the numbers come from a file.
  h.Format = {static_cast<TEncoding>(encoding), static_cast<TLineEnd>(lineEnd), bom == 1};
  // A blank line must close the header. The text may be empty, in which case TextStart equals the
  // size of `bytes`.
  if (at >= bytes.size() || bytes[at] != '\n') return std::nullopt;
  h.TextStart = at + 1;
  return h;
}

std::optional<TDocument> DecodeText(std::string_view text, const TTextFormat& format) {
  std::optional<TDocument> doc = DecodeDocumentAs(text, format.Encoding);
  // With no line end to tell, the one the text had is the one it keeps.
  if (doc && text.find('\n') == std::string_view::npos) doc->Format.LineEnd = format.LineEnd;
  return doc;
}

bool IsKeptFile(const fs::path& file) {
  return file.filename().string().ends_with(kSuffix);
}

std::string RandomHex() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string hex;
  // One draw gives eight digits, four bits at a time from the lowest.
  for (unsigned v = random(), d = 0; d < 8; ++d, v >>= 4) hex += kHex[v & 0xF];
  return hex;
}

}  // namespace

fs::path RecoveryDir(const char* xdgStateHome, const char* home) {
  // A relative or empty value is passed over as if unset.
  if (xdgStateHome != nullptr && *xdgStateHome == '/')
    return fs::path(xdgStateHome) / "zelt" / "recovery";
  if (home != nullptr && *home == '/') return fs::path(home) / ".local/state/zelt/recovery";
  return {};
}

TKeepResult KeepText(const fs::path& dir, const TDocument& doc, const std::string& formerName,
                     std::int64_t time) {
  // RecoveryDir gives an empty path when it finds no folder, and that ends here as an error.
  if (dir.empty()) return {ENOENT};
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return {ec.value()};
  TTextFormat format = doc.Format;
  std::string text;
  if (EncodeDocumentExactly(doc, text)) {
    // Its own encoding cannot hold it: UTF-8 holds every character.
    TDocument utf8 = doc;
    utf8.Format.Encoding = TEncoding::Utf8;
    utf8.Format.Bom = false;
    // The header must name the encoding really used, or the text would be decoded wrongly on
    // loading.
    format = utf8.Format;
    text.clear();
    if (EncodeDocumentExactly(utf8, text)) return {EILSEQ};
  }
  std::string bytes(kMagic);
  bytes += "time " + std::to_string(time) + "\nfile " + Escaped(formerName) + "\nformat " +
           std::to_string(static_cast<int>(format.Encoding)) + ' ' +
           std::to_string(static_cast<int>(format.LineEnd)) + ' ' +
           std::to_string(format.Bom ? 1 : 0) + "\n\n";
  bytes += text;
  // Names sort as times do: zero-padded milliseconds, then a random part.
  std::string stamp = std::to_string(std::max<std::int64_t>(time, 0));
  // Padding to 15 digits makes text order equal time order: 1700000000000 becomes 001700000000000.
  // A negative time counts as 0 in the name only; the header keeps it.
  stamp.insert(0, stamp.size() < 15 ? 15 - stamp.size() : 0, '0');
  const fs::path file = dir / (stamp + '-' + RandomHex() + std::string(kSuffix));
  if (const TSaveResult saved = SaveBytes(file.string(), bytes); saved.Status != TSaveStatus::Ok)
    return {saved.Error != 0 ? saved.Error : EIO};
  // The oldest go; a failure there costs nothing kept.
  std::vector<fs::path> kept;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (IsKeptFile(e.path())) kept.push_back(e.path());
  // All paths share one folder, so descending order puts the newest names first. With 21 files and
  // a limit of 20, only index 20 is removed.
  std::sort(kept.begin(), kept.end(), std::greater<>());
  for (std::size_t i = kKeptTexts; i < kept.size(); ++i) fs::remove(kept[i], ec);
  return {};
}

std::vector<TRecoveredEntry> ListKeptTexts(const fs::path& dir) {
  std::vector<TRecoveredEntry> entries;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (!IsKeptFile(e.path())) continue;
    // Without O_NONBLOCK, opening a pipe that bears the suffix would wait for a writer.
    TFd fd(::open(e.path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) continue;
    // The extra 1024 bytes leave room for the header before the preview text.
    std::string head(kPreviewBytes + 1024, '\0');
    const ssize_t n = ::read(fd.get(), head.data(), head.size());
    if (n <= 0) continue;
    head.resize(static_cast<std::size_t>(n));
    const std::optional<THeader> h = ParseHeader(head);
    if (!h) continue;
    TRecoveredEntry entry{e.path(), h->Time, h->FormerName, {}};
    // A start that cannot be decoded still gives an entry, with FirstLine empty.
    if (const auto doc = DecodeText(std::string_view(head).substr(h->TextStart), h->Format)) {
      for (const std::u16string& line : doc->Lines) {
        if (line.find_first_not_of(u" \t") == std::u16string::npos) continue;
        // The limit counts UTF-16 units, before the conversion to UTF-8.
        entry.FirstLine = EncodeUtf8(std::u16string_view(line).substr(0, kPreviewChars));
        break;
      }
    }
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    // The time comes from the header, not the file name; equal times fall back to the path so that
    // the order is fixed.
    return a.Time != b.Time ? a.Time > b.Time : a.File > b.File;
  });
  return entries;
}

std::optional<TDocument> LoadKeptText(const fs::path& file) {
  std::string bytes;
  // Only Read matters here: a failed close still leaves the whole file in `bytes`.
  if (!ReadRegularFile(file.string(), bytes).Read) return std::nullopt;
  const std::optional<THeader> h = ParseHeader(bytes);
  if (!h) return std::nullopt;
  return DecodeText(std::string_view(bytes).substr(h->TextStart), h->Format);
}

}  // namespace zelt
