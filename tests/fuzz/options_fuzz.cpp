// The zelt-cli option parser: any arguments give options or a usage error,
// and options written back in their long forms parse to the same options.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "fuzz_check.h"

namespace {

using zelt::cli::TInputEncoding;
using zelt::cli::TOptions;

// The names must be spellings the parser accepts, or the second parse in the target fails.
const char* EncodingName(TInputEncoding e) {
  switch (e) {
    case TInputEncoding::Auto:
      return "auto";
    case TInputEncoding::Windows1253:
      return "cp1253";
    case TInputEncoding::Utf8:
      return "utf-8";
    case TInputEncoding::Utf16:
      return "utf-16";
    case TInputEncoding::Utf16Le:
      return "utf-16le";
    case TInputEncoding::Utf16Be:
      return "utf-16be";
  }
  return "";
}

// Writes options as arguments that must parse back to an equal TOptions. A new option field needs
// its long form here too, or the final comparison fails for inputs that set it.
std::vector<std::string> LongForms(const TOptions& o) {
  std::vector<std::string> args{o.ToGreek ? "--to-greek" : "--to-greeklish"};
  if (o.Scheme) args.push_back("--scheme=" + *o.Scheme);
  if (o.Ini) args.push_back("--ini=" + *o.Ini);
  if (o.PreserveHtml) args.push_back("--preserve-html");
  if (o.DecodeCodes) args.push_back("--decode-codes");
  args.push_back(std::string("--encoding=") + EncodingName(o.Encoding));
  if (o.Output) args.push_back("--output=" + *o.Output);
  if (o.InPlace) args.push_back("--in-place");
  // Only one restore flag is written, so --restore-alternatives by itself must also bring back the
  // value of Restore.
  if (o.RestoreAlternatives) {
    args.push_back("--restore-alternatives");
  } else if (o.Restore) {
    args.push_back("--restore");
  }
  if (o.ListSchemes) args.push_back("--list-schemes");
  if (o.Help) args.push_back("--help");
  if (o.Version) args.push_back("--version");
  // The separator keeps an input whose name starts with a dash from being read as an option.
  args.push_back("--");
  args.insert(args.end(), o.Inputs.begin(), o.Inputs.end());
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The arguments, separated by NUL bytes.
  std::vector<std::string> args(1);
  // The bytes of "-h", NUL, "a" give two arguments. Empty input still gives one empty argument,
  // and a trailing NUL adds another.
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  const auto parsed = zelt::cli::ParseOptions(args);
  if (const auto* error = std::get_if<zelt::cli::TUsageError>(&parsed)) {
    ZELT_FUZZ_CHECK(!error->Message.empty());
    return 0;
  }
  const TOptions& options = std::get<TOptions>(parsed);
  const auto again = zelt::cli::ParseOptions(LongForms(options));
  // Checked before std::get, so a refused second parse is reported as a failed check and not as a
  // thrown exception.
  ZELT_FUZZ_CHECK(std::holds_alternative<TOptions>(again));
  ZELT_FUZZ_CHECK(std::get<TOptions>(again) == options);
  return 0;
}
