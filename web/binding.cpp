// What the page calls: converting, restoring, reading and writing a file's
// bytes and reading a scheme file, on the core as the desktop program uses it.
//
// Texts travel as the text area holds them (engine/shown_text.h), lines joined by LF.
// Large texts do not go through embind's string conversion, which is slow
// and loses lone surrogates: the page writes UTF-16 units straight into an
// input buffer here and reads the result out of the output buffer.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/converter.h"
#include "engine/document.h"
#include "engine/hex_codes.h"
#include "engine/shown_text.h"
#include "engine/text_basics.h"
#include "engine/utf8.h"
#include "restore/restore_text.h"
#include "restore/restorer.h"
#include "schemes/load_schemes.h"

namespace zelt::web {
namespace {

using emscripten::val;

struct TState {
  std::u16string In, Out;
  std::string InBytes, OutBytes;
  TSchemes Schemes;
  int SchemeCount = 0;
  std::string PendingModel;  // the bytes the page fetched, until LoadModel unpacks them
  std::optional<TRestorer> Restorer;
  TRestoreScratch Scratch;
};

TState& State() {
  static TState state;
  return state;
}

// Calls `f(line, ended)` for each line of the text area's text.
template <typename F>
void ForEachShownLine(std::u16string_view text, F f) {
  ForEachLine(text, std::u16string_view(u"\n"),
              [&](std::size_t, std::u16string_view line, bool ended) {
                f(line, ended);
                return true;
              });
}

std::vector<std::u16string> LinesFromDisplay(std::u16string_view text) {
  std::vector<std::u16string> lines;
  ForEachShownLine(text, [&](std::u16string_view shown, bool) {
    lines.emplace_back();
    AppendLineFromShown(shown, lines.back());
  });
  return lines;
}

void SetOutput(const std::vector<std::u16string>& lines, bool lastLineEnded) {
  std::u16string& out = State().Out;
  out.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    AppendShownLine(lines[i], out);
    if (i + 1 < lines.size() || lastLineEnded) out += u'\n';
  }
}

std::uintptr_t InputUnits(std::size_t units) {
  State().In.resize(units);
  return reinterpret_cast<std::uintptr_t>(State().In.data());
}

std::uintptr_t InputBytes(std::size_t bytes) {
  State().InBytes.resize(bytes);
  return reinterpret_cast<std::uintptr_t>(State().InBytes.data());
}

std::uintptr_t OutputUnits() {
  return reinterpret_cast<std::uintptr_t>(State().Out.data());
}

std::size_t OutputLength() {
  return State().Out.size();
}

// Whether the output holds a surrogate that is not half of a pair, which the
// page's fast UTF-16 decoder would replace.
bool OutputHasLoneSurrogate() {
  const std::u16string& out = State().Out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsHighSurrogate(out[i]) && i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(out[i]) || IsLowSurrogate(out[i])) {
      return true;
    }
  }
  return false;
}

val OutputBytes() {
  const std::string& bytes = State().OutBytes;
  return val(emscripten::typed_memory_view(bytes.size(),
                                           reinterpret_cast<const std::uint8_t*>(bytes.data())));
}

/// How the page best makes a string of the output bytes: 0 when they are
/// all ASCII (read as Latin-1, the browser's fastest decoder), 1 when they
/// are now in the output units (the browser makes a string of UTF-16 about
/// twice as fast as of Greek in UTF-8), 2 when they are no UTF-8.
int OutputBytesAsText() {
  TState& s = State();
  const std::string& bytes = s.OutBytes;
  std::size_t i = 0;
  while (i + 16 <= bytes.size() && !HasNonAscii(bytes.data() + i)) i += 16;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  if (i == bytes.size()) return 0;
  s.Out.clear();
  return AppendDecodedUtf8(bytes, s.Out) ? 1 : 2;
}

/// Converts the input text with the built-in tables (`scheme` -1) or the
/// scheme of that 0-based index; false when there is no such scheme. A text
/// that `showsAsItIs` (the page has found no stand-in and no lone surrogate
/// in it) is taken as it is, without the stand-ins' mapping; with a
/// conversion of one character into one, as the built-in tables are, it is
/// converted where it lies, with no line copied.
bool Convert(bool toGreek, int scheme, bool preserveHtml, bool showsAsItIs) {
  TState& s = State();
  const TDirection direction = toGreek ? TDirection::ToGreek : TDirection::ToGreeklish;
  if (scheme >= s.SchemeCount || scheme >= kMaxSchemes || scheme < -1) return false;
  TConverter converter = scheme < 0 ? TConverter(direction, preserveHtml)
                                    : TConverter(direction, s.Schemes[scheme], preserveHtml);
  if (showsAsItIs && converter.TableOnly()) {
    // Each character becomes one: the lines are converted where they lie,
    // and the input becomes the output.
    converter.ConvertTableLines(s.In, u'\n');
    std::swap(s.In, s.Out);
    return true;
  }
  s.Out.clear();
  s.Out.reserve(s.In.size());
  std::u16string line;
  ForEachShownLine(s.In, [&](std::u16string_view shown, bool ended) {
    line.clear();
    if (showsAsItIs)
      line.assign(shown);
    else
      AppendLineFromShown(shown, line);
    converter.ConvertLine(line);
    if (showsAsItIs)
      s.Out += line;
    else
      AppendShownLine(line, s.Out);
    if (ended) s.Out += u'\n';
  });
  return true;
}

/// Converts the first `length` input bytes, UTF-8 text with LF line ends
/// and no stand-ins, into the output bytes, the same way: the engine's
/// whole-text path, which reads UTF-8 a sequence at a time rather than a
/// line of UTF-16 at a time. False when there is no such scheme or the
/// bytes are no UTF-8 (the page then converts the text as it shows).
bool ConvertUtf8(std::size_t length, bool toGreek, int scheme, bool preserveHtml) {
  TState& s = State();
  const TDirection direction = toGreek ? TDirection::ToGreek : TDirection::ToGreeklish;
  if (scheme >= s.SchemeCount || scheme >= kMaxSchemes || scheme < -1 || length > s.InBytes.size())
    return false;
  TConverter converter = scheme < 0 ? TConverter(direction, preserveHtml)
                                    : TConverter(direction, s.Schemes[scheme], preserveHtml);
  TBlockFormat format;
  format.Encoding = TEncoding::Utf8;
  format.LineEnd = TLineEnd::Lf;
  TBlockState state;
  s.OutBytes.clear();
  s.OutBytes.reserve(length + length / 4);
  return converter
             .ConvertBlock(std::string_view(s.InBytes).substr(0, length), format, state, s.OutBytes)
             .Status == TTextStatus::Ok;
}

/// Reads the input bytes as a scheme file; the titles of its schemes.
val ReadSchemes() {
  TState& s = State();
  s.Schemes = {};
  const TSchemeList list = ParseSchemes(s.InBytes, s.Schemes);
  s.SchemeCount = static_cast<int>(list.Titles.size());
  val titles = val::array();
  for (const std::u16string& title : list.Titles) titles.call<void>("push", title);
  return titles;
}

/// Reads the input bytes as loading a file does; the text goes to the output.
val DecodeFile() {
  const TDocument doc = DecodeDocument(State().InBytes);
  SetOutput(doc.Lines, doc.LastLineEnded);
  val format = val::object();
  format.set("encoding", static_cast<int>(doc.Format.Encoding));
  format.set("lineEnd", static_cast<int>(doc.Format.LineEnd));
  format.set("bom", doc.Format.Bom);
  format.set("malformed", doc.Malformed.Count);
  format.set("malformedLine", doc.Malformed.Line);
  format.set("malformedOffset", doc.Malformed.Offset);
  return format;
}

/// Writes the input text as saving from the desktop program does («#xx»
/// codes decoded, the last line ended) into the output bytes; -1, or the
/// first line the encoding cannot store.
int EncodeFile(int encoding, int lineEnd, bool bom, bool preserveHtml) {
  TState& s = State();
  TDocument doc;
  doc.Format = {static_cast<TEncoding>(encoding), static_cast<TLineEnd>(lineEnd), bom};
  doc.Lines = LinesFromDisplay(s.In);
  for (std::u16string& line : doc.Lines)
    if (line.find(u'#') != std::u16string::npos)
      line = DecodeHexCodes(line, doc.Format.Encoding, preserveHtml);
  s.OutBytes.clear();
  const std::optional<std::size_t> unencodable = EncodeDocument(doc, s.OutBytes);
  return unencodable ? static_cast<int>(*unencodable) : -1;
}

std::uintptr_t ModelBuffer(std::size_t bytes) {
  State().PendingModel.assign(bytes, '\0');
  return reinterpret_cast<std::uintptr_t>(State().PendingModel.data());
}

/// Makes the restorer from the model bytes written into ModelBuffer; the
/// cause when they are no model, else empty. The model travels packed, as
/// the repository stores it (a third of the size), and is unpacked here.
std::string LoadModel() {
  TState& s = State();
  if (s.PendingModel.empty()) return "no model";
  std::string error;
  std::string unpacked = restore::UnpackModel(s.PendingModel, &error);
  s.PendingModel = std::string();
  if (unpacked.empty()) return error;
  // Made just now from a packed model whose checksum held: no second pass over it.
  s.Restorer = TRestorer::FromModel(std::make_unique<TModelInMemory>(std::move(unpacked)), &error,
                                    restore::TChecksum::Ignore);
  return s.Restorer ? std::string() : error;
}

bool ModelLoaded() {
  return State().Restorer.has_value();
}

/// Restores a built-in sample once, with working memory of its own, so that
/// the words the user restores first are still looked up as new. The browser
/// compiles the restorer's hot code at full speed only once it has run for a
/// while: the restorer's worker calls this a few times after loading the
/// model, and the user's first restore no longer runs at half speed.
void WarmUp() {
  TState& s = State();
  if (!s.Restorer) return;
  std::vector<std::u16string> lines = {
      u"Kalhspera se olous! Exw ena provlima me to kinhto mou, den anoigei kan.",
      u"Re paidia, kserei kaneis pou mporw na vrw fthina eishthria gia thn synaulia?",
      u"Den 8elw na to kanw twra, isws avrio h meta apo tis 5 to apogeuma.",
      u"H kyvernhsh eipe oti oi foroi 8a meiw8oun apo ton epomeno mhna.",
      u"Pio poly mou aresei to deytero kommati, alla kai to prwto htan kalo.",
      u"Giati den mou apantas sto thlefwno? Se perimena mexri tis 9 to vrady.",
      u"Eyxaristw para poly gia th voh8eia sas, htan akrivws ayto pou epsaxna.",
      u"Stin Athina kanei zesth, enw sth Thessalonikh vrexei apo to prwi.",
      u"O proponhths ths omadas dhlwse pws oi paiktes epaiksan me psyxh.",
      u"Mhpws 3erete kana kalo vivlio gia arxarious sto programmatismo?",
  };
  TRestoreScratch scratch;
  scratch.SetCloseChoices(false);
  RestoreLines(*s.Restorer, lines, false, scratch, nullptr);
}

/// Restores the input text into the output; the close choices as
/// {marks: [begin, length, ...] in the output, alternatives: per choice its
/// forms joined by TAB, the choices joined by LF}. A line that shows with
/// escaped stand-ins is left out of the marks, as its positions would not
/// match.
val Restore(bool preserveHtml) {
  TState& s = State();
  if (!s.Restorer) return val::null();
  std::vector<std::u16string> lines = LinesFromDisplay(s.In);
  const bool lastLineEnded = !s.In.empty() && s.In.back() == u'\n';
  std::vector<TRestoreNote> notes;
  RestoreLines(*s.Restorer, lines, preserveHtml, s.Scratch, &notes);
  SetOutput(lines, lastLineEnded);

  std::vector<std::size_t> lineStart(lines.size());
  std::vector<bool> lineExact(lines.size());
  std::size_t position = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t shown = ShownLength(lines[i]);
    lineStart[i] = position;
    lineExact[i] = shown == lines[i].size();
    position += shown + 1;
  }
  std::vector<std::int32_t> marks;
  std::u16string alternatives;
  for (const TRestoreNote& note : notes) {
    if (note.Line >= lines.size() || !lineExact[note.Line]) continue;
    if (note.Choice.Begin + note.Choice.Length > lines[note.Line].size()) continue;
    marks.push_back(static_cast<std::int32_t>(lineStart[note.Line] + note.Choice.Begin));
    marks.push_back(static_cast<std::int32_t>(note.Choice.Length));
    if (marks.size() > 2) alternatives += u'\n';
    for (std::size_t i = 0; i < note.Choice.Alternatives.size(); ++i) {
      if (i > 0) alternatives += u'\t';
      alternatives += note.Choice.Alternatives[i];
    }
  }
  val result = val::object();
  // A copy: the view would go stale when memory grows.
  result.set("marks",
             val(emscripten::typed_memory_view(marks.size(), marks.data())).call<val>("slice"));
  result.set("alternatives", alternatives);
  return result;
}

}  // namespace
}  // namespace zelt::web

EMSCRIPTEN_BINDINGS(zelt) {
  using namespace zelt::web;
  emscripten::function("inputUnits", &InputUnits);
  emscripten::function("inputBytes", &InputBytes);
  emscripten::function("outputUnits", &OutputUnits);
  emscripten::function("outputLength", &OutputLength);
  emscripten::function("outputHasLoneSurrogate", &OutputHasLoneSurrogate);
  emscripten::function("outputBytes", &OutputBytes);
  emscripten::function("outputBytesAsText", &OutputBytesAsText);
  emscripten::function("convert", &Convert);
  emscripten::function("convertUtf8", &ConvertUtf8);
  emscripten::function("readSchemes", &ReadSchemes);
  emscripten::function("decodeFile", &DecodeFile);
  emscripten::function("encodeFile", &EncodeFile);
  emscripten::function("modelBuffer", &ModelBuffer);
  emscripten::function("loadModel", &LoadModel);
  emscripten::function("modelLoaded", &ModelLoaded);
  emscripten::function("warmUp", &WarmUp);
  emscripten::function("restore", &Restore);
}
