#include "files/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/cp1253.h"
#include "engine/document.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"
#include "files/posix_io.h"

namespace zelt {
namespace {

constexpr char kEndOfText = 0x1A;

// A source's text as concatenation reads it: its characters (decoded as
// loading decides), cut at a 0x1A, in lines that end at CR, CR LF or a lone
// LF, and the line end its lines get in the new file.
struct TSourceText {
  TTextFormat Format;  ///< as read; Format.LineEnd is the line end to write
  std::vector<std::u16string> Lines;
};

TSourceText ReadSourceText(std::string_view bytes) {
  TSourceText source;
  const TEncodingDecision decided = DecideEncoding(bytes);
  source.Format.Encoding = decided.Encoding;
  std::u16string text;
  if (decided.Encoding == TEncoding::Utf16Le || decided.Encoding == TEncoding::Utf16Be) {
    // Lines as loading splits them, joined again so the source's own rule splits them.
    const TDocument doc = *DecodeDocumentAs(bytes, decided.Encoding);
    const std::u16string_view sep = doc.Format.LineEnd == TLineEnd::CrLf ? u"\r\n" : u"\n";
    for (std::size_t i = 0; i < doc.Lines.size(); ++i) {
      text += doc.Lines[i];
      if (i + 1 < doc.Lines.size() || doc.LastLineEnded) text += sep;
    }
    source.Format.Bom = true;
  } else {
    bytes = bytes.substr(0, bytes.find(kEndOfText));
    if (decided.Encoding == TEncoding::Utf8 && bytes.starts_with(kUtf8Bom)) {
      bytes.remove_prefix(kUtf8Bom.size());
      source.Format.Bom = true;
    }
    if (decided.Encoding == TEncoding::Utf8)
      AppendDecodedUtf8Lossless(bytes, text);
    else
      AppendDecodedCp1253(bytes, text);
  }
  std::u16string_view view = text;
  view = view.substr(0, view.find(char16_t{kEndOfText}));
  source.Format.LineEnd = DetectLineEnd(view) == TLineEnd::Lf ? TLineEnd::Lf : TLineEnd::CrLf;
  ForEachTextFileLine(view, [&](std::u16string_view line) { source.Lines.emplace_back(line); });
  return source;
}

// The sources' lines in `encoding`, after the first source's mark when it is
// in that encoding; false at the first character `encoding` cannot store.
bool EncodeSources(const std::vector<TSourceText>& sources, TEncoding encoding, std::string& out) {
  out.clear();
  if (!sources.empty() && sources.front().Format.Encoding == encoding)
    out += MarkBytes(sources.front().Format);
  for (const TSourceText& source : sources) {
    const std::string_view lineEnd = LineEndBytes(source.Format.LineEnd, encoding);
    for (const std::u16string& line : source.Lines) {
      if (!AppendEncoded(line, encoding, out)) return false;
      out += lineEnd;
    }
  }
  return true;
}

}  // namespace

int RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return ENOENT;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot rename without replacing: a hard link fails when
  // the name is taken, and only then is the old name removed.
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

TConcatResult ConcatenateFiles(const std::vector<std::string>& sources, const std::string& target) {
  TConcatResult result;
  TFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!out.valid()) {
    result.Status = TConcatStatus::CannotCreate;
    result.Error = errno;
    return result;
  }
  const auto failWith = [&](TConcatStatus status) {
    result.Error = errno;
    out.Close();
    ::unlink(target.c_str());  // ours, and incomplete
    result.Status = status;
    result.Copied.clear();
    return result;
  };
  std::vector<TSourceText> texts;
  for (const std::string& source : sources) {
    std::string bytes;
    if (!ReadRegularFile(source, bytes).Read) {
      result.Unreadable.push_back(source);
      continue;
    }
    texts.push_back(ReadSourceText(bytes));
    result.Copied.push_back(source);
    result.MixedEncodings =
        result.MixedEncodings || texts.back().Format.Encoding != texts.front().Format.Encoding;
  }
  // The first source's encoding when it holds every character, else UTF-8.
  std::string bytes;
  result.Written = texts.empty() ? TEncoding::Utf8 : texts.front().Format.Encoding;
  if (!EncodeSources(texts, result.Written, bytes)) {
    result.Written = TEncoding::Utf8;
    EncodeSources(texts, result.Written, bytes);
  }
  if (!WriteAll(out.get(), bytes)) return failWith(TConcatStatus::CannotWrite);
  if (::fsync(out.get()) != 0) return failWith(TConcatStatus::CannotWrite);
  if (!out.Close()) return failWith(TConcatStatus::CannotClose);
  return result;
}

void DeleteFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) ::unlink(name.c_str());
}

}  // namespace zelt
