// zelt-cli through the real executable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/temp_dir.h"
#include "common/wait_until.h"
#include "files/posix_io.h"
#include "run_process.h"
#include "version.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;
using testing::HasOpen;
using testing::RunProcess;
using testing::Slurp;
using testing::TProcessResult;
using testing::WaitUntil;

constexpr const char* kLatin52 = "ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ";
constexpr const char* kGreek48 = "ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv";

// Starts zelt-cli with `args`, standard input from `input`, in `cwd`; its pid.
pid_t Start(const std::vector<std::string>& args, const fs::path& input, const fs::path& cwd) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(input.c_str(), O_RDONLY);
    if (in < 0 || ::dup2(in, 0) < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(ZELT_CLI)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ZELT_CLI, argv.data());
    ::_exit(127);
  }
  return pid;
}

// Each test runs zelt-cli in a fresh directory of its own (`dir_`).
class ZeltCli : public testing::TempDirTest {
 protected:
  TProcessResult Run(const std::vector<std::string>& args, const std::string& input = "") {
    return RunProcess(ZELT_CLI, args, input, dir_);
  }
  void Write(const std::string& name, const std::string& bytes) {
    testing::WriteBytes(dir_ / name, bytes);
  }
  // Two schemes: the built-in letters with θ/th pairs, and one whose letter
  // table brings a character Windows-1253 lacks.
  void WriteSchemes(const std::string& name = "ZELT.INI") {
    Write(name, std::string("[*]Basic\n[1]") + kGreek48 + "\n[2]" + kLatin52 +
                    "\n[3]θ-th Θ-TH\n[4]th-θ TH-Θ\n"
                    "[*]Cyrillic\n[1]" +
                    kGreek48 + "\n[2]ё" + std::string(kLatin52).substr(2) + "\n[3]\n[4]\n");
  }
};

TEST_F(ZeltCli, HelpAndVersion) {
  const TProcessResult help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: zelt-cli [OPTIONS] [FILE]...\n")) << help.out;
  EXPECT_NE(help.out.find("--list-schemes"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const TProcessResult version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("zelt-cli ") + kVersion + "\nCopyright " + kCopyright +
                             "\nLicense GPLv3+: GNU GPL version 3 or later "
                             "<https://gnu.org/licenses/gpl.html>.\n"
                             "This is free software: you are free to change and redistribute "
                             "it.\nThere is NO WARRANTY, to the extent permitted by law.\n");
}

TEST_F(ZeltCli, HelpFitsEightyColumnsAndSaysWhereToReportBugs) {
  const std::string help = Run({"-h"}).out;
  std::size_t lines = 0;
  for (std::size_t start = 0; start < help.size(); ++lines) {
    const std::size_t end = help.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "the last line is not ended";
    const std::string line = help.substr(start, end - start);
    std::size_t columns = 0;  // characters, not bytes: «» are two bytes each
    for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(columns, 80u) << line;
    start = end + 1;
  }
  EXPECT_GT(lines, 10u);
  EXPECT_TRUE(help.ends_with(std::string("Report bugs to: ") + kBugAddress + "\n")) << help;
}

// What is asked for on standard output and cannot be written is an error.
TEST_F(ZeltCli, WriteErrorsOnStandardOutputAreReported) {
  WriteSchemes();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--version"}, {"--list-schemes"}, {}}) {
    const TProcessResult r = RunProcess(ZELT_CLI, args, "α\n", dir_, std::nullopt, "/dev/full");
    const std::string name = args.empty() ? "conversion" : args[0];
    EXPECT_EQ(r.exitCode, 1) << name;
    EXPECT_EQ(r.err, "zelt-cli: cannot write the output: No space left on device\n") << name;
  }
  // A device named as the output took what it could: no claim that nothing was written.
  const TProcessResult full = Run({"-o", "/dev/full"}, "α\n");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.err,
            "zelt-cli: cannot write '/dev/full': No space left on device; the output may be "
            "incomplete\n");
}

TEST_F(ZeltCli, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-I"}, "option '--in-place' needs input files"},
      {{"-I", "a.txt", "-"}, "option '--in-place' cannot convert standard input"},
      {{"--in-place", "-o", "b.txt", "a.txt"},
       "options '--in-place' and '--output' cannot go together"},
      {{"--scheme="}, "option '--scheme' needs a number or a title"},
      {{"-s", ""}, "option '--scheme' needs a number or a title"},
      {{"-o"}, "option '-o' needs a value"},
      {{"--output"}, "option '--output' needs a value"},
      {{"-e", "latin1"},
       "unknown encoding 'latin1' (auto, utf-8, cp1253, utf-16, utf-16le, utf-16be)"},
      {{"-e", "utf_8"},
       "unknown encoding 'utf_8' (auto, utf-8, cp1253, utf-16, utf-16le, utf-16be)"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"-R", "-s", "1"}, "options '--restore' and '--scheme' cannot go together"},
      {{"--restore-alternatives", "-I", "a.txt"},
       "options '--restore-alternatives' and '--in-place' cannot go together"},
  };
  for (const Case& c : cases) {
    const TProcessResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zelt-cli: " + c.message + "\nTry 'zelt-cli --help'.\n");
  }
}

TEST_F(ZeltCli, ConvertsKeepingEncodingAndLineEndsExactly) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"utf-8 lf", {}, "Καλημέρα κόσμε\n", "Kalhmera kosme\n"},
      {"utf-8 to greek", {"-G"}, "kalimera\n", "καλιμερα\n"},
      {"utf-8 no final line end", {"--to-greek"}, "as, sas", "ας, σας"},
      {"utf-8 bom kept",
       {},
       "\xEF\xBB\xBFΆλφα\r\n",
       "\xEF\xBB\xBF"
       "Alfa\r\n"},
      {"cp1253 crlf, last line open", {}, "\xCA\xE1\xEB\xDE\r\n\xEA\xE1\xEB\xDE", "Kalh\r\nkalh"},
      {"cp1253 to greek", {"-G", "-e", "cp1253"}, "kalh\r\n", "\xEA\xE1\xEB\xE7\r\n"},
      {"lone cr kept in lf text", {}, "α\rβ\nγ\n", "a\rb\ng\n"},
      {"empty input", {}, "", ""},
      {"only line ends", {"-G"}, "\n\n", "\n\n"},
      {"html kept", {"-G", "-H"}, "<b>kalh</b>\n", "<b>καλη</b>\n"},
      {"html converted without -H", {"-G"}, "<b>kalh</b>\n", "<β>καλη</β>\n"},
      {"codes decoded in cp1253", {"-d", "-e", "windows-1253"}, "Caf#E9\r\n", "Caf\xE9\r\n"},
      {"codes decoded in utf-8", {"-d", "-e", "utf-8"}, "#E9 #zz\n", "ι #zz\n"},
      {"codes left without -d", {}, "#E9\n", "#E9\n"},
      {"forced cp1253 on utf-8 bytes", {"-e", "cp1253"}, "\xCE\xB1\n", "J\xB1\n"},  // Ξ ±
  };
  for (const Case& c : cases) {
    const TProcessResult r = Run(c.args, c.in);
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
  }
}

// A file is read in windows; its line end is known only once it is met,
// which may be well past the first window (and past where the encoding was
// settled). Towards Greek the line end decides the last σ of each line.
TEST_F(ZeltCli, FilesFindTheirLineEndPastTheFirstWindow) {
  const std::string first(300000, 'a');
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string in;
    std::string out;
  };
  std::string greek;
  for (std::size_t i = 0; i < first.size(); ++i) greek += "α";
  const Case cases[] = {
      {"windows-1253 given",
       {"-G", "-e", "windows-1253"},
       first + "s\nbs\n",
       std::string(first.size(), '\xE1') + "\xF2\n\xE2\xF2\n"},
      {"utf-8 decided", {"-G"}, first + "s\nbs\n", greek + "ς\nβς\n"},
      {"windows-1253 decided at once",
       {"-G"},
       std::string(first.size(), '\xE1') + "s\nbs\n",
       std::string(first.size(), '\xE1') + "\xF2\n\xE2\xF2\n"},
  };
  for (const Case& c : cases) {
    Write("in.txt", c.in);
    std::vector<std::string> args = c.args;
    args.push_back("in.txt");
    const TProcessResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_TRUE(r.out == c.out) << c.name;
  }
}

TEST_F(ZeltCli, InputFileAndStandardInputName) {
  Write("in.txt", "Θεός\n");
  EXPECT_EQ(Run({"in.txt"}).out, "Ueos\n");
  EXPECT_EQ(Run({"-"}, "Θεός\n").out, "Ueos\n");
  EXPECT_EQ(Run({"--", "-G"}, "").exitCode, 1);  // "-G" is a file name after "--"
}

TEST_F(ZeltCli, UnreadableInputAndInvalidUtf8) {
  const TProcessResult missing = Run({"missing.txt"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "zelt-cli: cannot read 'missing.txt': No such file or directory\n");
  fs::create_directory(dir_ / "sub");
  EXPECT_EQ(Run({"sub"}).err, "zelt-cli: cannot read 'sub': Is a directory\n");
  const TProcessResult bad = Run({"-e", "utf-8"}, "\xE1\xE2\n");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err,
            "zelt-cli: 'standard input' is not valid UTF-8: a malformed byte at line 1, byte "
            "offset 0\n");
  Write("bad.txt", "ok\r\nκαλή\r\nab\x80\r\n");
  EXPECT_EQ(Run({"-e", "UTF8", "bad.txt"}).err,
            "zelt-cli: 'bad.txt' is not valid UTF-8: a malformed byte at line 3, byte offset "
            "16\n");
  EXPECT_EQ(Run({"-e", "utf-16le"}, "abc").err,
            "zelt-cli: 'standard input' is not valid UTF-16: an odd number of bytes\n");
}

// A UTF-8 text with a few malformed bytes stays UTF-8: its Greek is
// converted, the bytes are kept, and a warning says where the first is.
TEST_F(ZeltCli, AFewMalformedBytesKeepAUtf8Text) {
  std::string greek, greeklish;
  for (int i = 0; i < 100; ++i) greek += "Καλή ", greeklish += "Kalh ";
  Write("big.txt", "πρώτη\n" + greek + "\xE1\n");
  const TProcessResult r = Run({"big.txt"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "prvth\n" + greeklish + "\xE1\n");
  EXPECT_EQ(r.err,
            "zelt-cli: warning: 'big.txt' holds 1 malformed UTF-8 sequence, kept as they are; the "
            "first at line 2, byte offset " +
                std::to_string(11 + greek.size()) + "\n");
  // Many malformed bytes make it Windows-1253, as before: no warning.
  const TProcessResult cp = Run({}, "\xCA\xE1\xEB\xDE \xCE\xB1\n");
  EXPECT_EQ(cp.out, "Kalh J\xB1\n");
  EXPECT_EQ(cp.err, "");
}

TEST_F(ZeltCli, Utf16WithAMarkIsConvertedInItsOwnForm) {
  using namespace std::string_literals;
  const TProcessResult le = Run({"-G"},
                                "\xFF\xFE"
                                "k\0a\0\r\0\n\0"s);
  EXPECT_EQ(le.exitCode, 0) << le.err;
  EXPECT_EQ(le.out, "\xFF\xFE\xBA\x03\xB1\x03\r\0\n\0"s);
  const TProcessResult be = Run({}, "\xFE\xFF\x03\xB1\0\n"s);
  EXPECT_EQ(be.out, "\xFE\xFF\0a\0\n"s);
  // Named: by its mark, or big-endian without one; the mark stays as it was.
  EXPECT_EQ(Run({"-e", "UTF-16"}, "\xFE\xFF\x03\xB1"s).out, "\xFE\xFF\0a"s);
  EXPECT_EQ(Run({"-e", "utf-16"}, "\x03\xB1"s).out, "\0a"s);
  EXPECT_EQ(Run({"-e", "utf-16le"}, "\xB1\x03"s).out, "a\0"s);
}

TEST_F(ZeltCli, EncodingNamesInAnyCaseWithTheirAliases) {
  const std::string cp1253 = "\xE1\n";  // α in Windows-1253, not UTF-8
  const std::string utf8 = "\xCE\xB1\n";
  struct Case {
    std::string name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"utf-8", utf8, "a\n"},          {"UTF-8", utf8, "a\n"},          {"utf8", utf8, "a\n"},
      {"Utf8", utf8, "a\n"},           {"cp1253", cp1253, "a\n"},       {"CP1253", cp1253, "a\n"},
      {"windows-1253", cp1253, "a\n"}, {"Windows-1253", cp1253, "a\n"}, {"1253", utf8, "J\xB1\n"},
      {"AUTO", cp1253, "a\n"},
  };
  for (const Case& c : cases) {
    const TProcessResult r = Run({"-e", c.name}, c.in);
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}

// Several inputs: each converted as if alone, the results one after another.
TEST_F(ZeltCli, SeveralInputsFollowOneAnother) {
  using namespace std::string_literals;
  Write("a.txt", "\xE1\r\n");           // Windows-1253, CR LF
  Write("b.txt", "\xCE\xB2\n");         // UTF-8, LF
  Write("c.txt", "\xFF\xFE\xB3\x03"s);  // UTF-16 LE, no line end
  const std::string expected = "a\r\nb\n\xFF\xFEg\0"s;
  const TProcessResult r = Run({"a.txt", "b.txt", "-", "c.txt"}, "δ\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "a\r\nb\nd\n\xFF\xFEg\0"s);
  EXPECT_EQ(Run({"-o", "out.txt", "a.txt", "b.txt", "c.txt"}).exitCode, 0);
  EXPECT_EQ(Slurp(dir_ / "out.txt"), expected);

  // A file that cannot be read is named; the others still follow on standard
  // output, but an output file is then not written at all.
  const TProcessResult missing = Run({"a.txt", "none.txt", "b.txt"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "a\r\nb\n");
  EXPECT_EQ(missing.err, "zelt-cli: cannot read 'none.txt': No such file or directory\n");
  const TProcessResult toFile = Run({"-o", "out.txt", "a.txt", "none.txt"});
  EXPECT_EQ(toFile.exitCode, 1);
  EXPECT_EQ(Slurp(dir_ / "out.txt"), expected);
}

TEST_F(ZeltCli, InPlaceConvertsEachFileIntoItself) {
  using namespace std::string_literals;
  WriteSchemes();
  Write("a.txt", "kalh \xE1\r\n");
  Write("b.txt", "\xFE\xFF\0s"s);
  Write("c.txt", "Ab\r\n\xE1");  // Windows-1253; scheme 2 makes "A" Cyrillic
  fs::create_hard_link(dir_ / "a.txt", dir_ / "a-link.txt");
  const TProcessResult r = Run({"-G", "-I", "a.txt", "b.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Slurp(dir_ / "a.txt"), "\xEA\xE1\xEB\xE7 \xE1\r\n");  // still Windows-1253
  EXPECT_EQ(Slurp(dir_ / "a-link.txt"), Slurp(dir_ / "a.txt"));   // a hard link stays one
  EXPECT_EQ(Slurp(dir_ / "b.txt"), "\xFE\xFF\x03\xC2"s);          // ς

  // A file that fails is left as it was and named; the others are converted.
  Write("d.txt", "b\n");
  const TProcessResult failed = Run({"-G", "-s", "2", "--in-place", "c.txt", "d.txt"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.err,
            "zelt-cli: 'c.txt': line 1 holds characters that Windows-1253 cannot store; nothing "
            "written\n");
  EXPECT_EQ(Slurp(dir_ / "c.txt"), "Ab\r\n\xE1");
  EXPECT_EQ(Slurp(dir_ / "d.txt"), "β\n");
}

TEST_F(ZeltCli, OutputFileIsReplacedOnlyWhenWritten) {
  Write("out.txt", "old\n");
  const TProcessResult ok = Run({"-o", "out.txt"}, "Α\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ok.out, "");
  EXPECT_EQ(Slurp(dir_ / "out.txt"), "A\n");
}

// Each failure names the file, writes nothing and leaves every existing file
// as it was, down to the byte.
TEST_F(ZeltCli, OutputFailuresKeepEveryExistingFile) {
  std::string old;
  for (int i = 0; i < 100'000; ++i) old += static_cast<char>('a' + i % 26);
  Write("out.txt", old);
  Write("real.txt", "real\n");
  fs::create_directory(dir_ / "sub");
  fs::create_symlink("real.txt", dir_ / "link.txt");
  const std::string big(300'000, 'x');
  struct Case {
    const char* name;
    std::string target;
    std::optional<rlim_t> room;  // a file-size limit standing in for a full disk
    std::string message;
  };
  const Case cases[] = {
      {"full disk", "out.txt", 64 << 10, "cannot write 'out.txt': File too large; nothing written"},
      {"target is a directory", "sub", {}, "cannot create 'sub': Is a directory; nothing written"},
      {"directory missing",
       "nodir/out.txt",
       {},
       "cannot create 'nodir/out.txt': No such file or directory; nothing written"},
      {"directory without room for a new file",
       "/proc/zelt-out.txt",
       {},
       "cannot create '/proc/zelt-out.txt': No such file or directory; nothing written"},
  };
  for (const Case& c : cases) {
    const TProcessResult r = RunProcess(ZELT_CLI, {"-o", c.target}, big, dir_, c.room);
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_EQ(r.err, "zelt-cli: " + c.message + "\n") << c.name;
    EXPECT_EQ(r.out, "") << c.name;
  }
  EXPECT_TRUE(Slurp(dir_ / "out.txt") == old);
  EXPECT_EQ(Slurp(dir_ / "real.txt"), "real\n");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link.txt", "out.txt", "real.txt", "sub"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "sub"));

  // A symbolic link as target keeps pointing where it did; the file it names is replaced.
  const TProcessResult viaLink = Run({"-o", "link.txt"}, "α\n");
  EXPECT_EQ(viaLink.exitCode, 0) << viaLink.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(Slurp(dir_ / "real.txt"), "a\n");
}

// A pipe, a device or standard output is written, never replaced by a file.
TEST_F(ZeltCli, OutputToStandardOutputPipesAndDevices) {
  for (const std::string target : {"-", "/dev/stdout"}) {
    const TProcessResult r = Run({"-o", target}, "α\n");
    EXPECT_EQ(r.exitCode, 0) << target << ": " << r.err;
    EXPECT_EQ(r.out, "a\n") << target;
  }
  EXPECT_FALSE(fs::exists(dir_ / "-"));

  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] {
    std::ifstream in(dir_ / "fifo", std::ios::binary);
    piped.assign(std::istreambuf_iterator<char>(in), {});
  });
  const TProcessResult toFifo = Run({"-o", "fifo"}, "β\n");
  reader.join();
  EXPECT_EQ(toFifo.exitCode, 0) << toFifo.err;
  EXPECT_EQ(piped, "b\n");
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));

  // The system's null device for an ordinary user; a private one for root.
  std::string null = "/dev/null";
  if (::geteuid() == 0) {
    null = (dir_ / "null").string();
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  }
  const TProcessResult toNull = Run({"-o", null}, "γ\n");
  EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
  EXPECT_TRUE(fs::is_character_file(null));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected = ::geteuid() == 0
                                                ? std::vector<std::string>{"fifo", "null"}
                                                : std::vector<std::string>{"fifo"};
  EXPECT_EQ(names, expected);
}

// Ended by a signal while it writes, zelt-cli leaves the old file as it was
// and no temporary file or copy beside it: when replacing, and when writing a
// file with hard links in place.
TEST_F(ZeltCli, EndedWhileWritingLeavesNothingBehind) {
  const fs::path input = dir_ / "in" / "big.txt";
  fs::create_directory(dir_ / "in");
  {
    std::ofstream out(input, std::ios::binary);
    const std::string line(99, 'x');
    for (int i = 0; i < 400'000; ++i) out << line << '\n';  // 40 MB
  }
  fs::create_directory(dir_ / "out");
  const fs::path target = dir_ / "out" / "out.txt";
  const std::string old = "old contents\n";
  for (const bool hardLinked : {false, true})
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
      Write("out/out.txt", old);
      if (hardLinked) fs::create_hard_link(target, dir_ / "out" / "link.txt");
      const pid_t pid = Start({"-o", "out.txt"}, input, dir_ / "out");
      ASSERT_GT(pid, 0);
      const bool caught = WaitUntil(pid, [&] {
        if (!hardLinked) return HasOpen(pid, (dir_ / "out").string() + "/");
        std::error_code ec;
        return fs::file_size(target, ec) > old.size();
      });
      EXPECT_TRUE(caught) << "finished before the signal";
      ::kill(pid, sig);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
      EXPECT_EQ(Slurp(target), old) << strsignal(sig) << (hardLinked ? ", in place" : "");
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(dir_ / "out"))
        names.push_back(e.path().filename());
      std::sort(names.begin(), names.end());
      const std::vector<std::string> expected =
          hardLinked ? std::vector<std::string>{"link.txt", "out.txt"}
                     : std::vector<std::string>{"out.txt"};
      EXPECT_EQ(names, expected) << strsignal(sig);
      fs::remove(dir_ / "out" / "link.txt");
    }
}

TEST_F(ZeltCli, UnwritableTargetDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
  fs::create_directory(dir_ / "ro");
  Write("ro/out.txt", "old\n");
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const TProcessResult r = Run({"-o", "ro/new.txt"}, "α\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "zelt-cli: cannot create 'ro/new.txt': Permission denied; nothing written\n");
  // A file there that may be written is written in place.
  const TProcessResult inPlace = Run({"-o", "ro/out.txt"}, "α\n");
  EXPECT_EQ(inPlace.exitCode, 0) << inPlace.err;
  EXPECT_EQ(Slurp(dir_ / "ro/out.txt"), "a\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "ro"), {}), 1);
}

TEST_F(ZeltCli, Schemes) {
  WriteSchemes();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"by number", {"-s", "1"}, "Θεός θα\n", "THeos tha\n"},
      {"by title", {"--scheme", "Basic"}, "θ\n", "th\n"},
      {"to greek", {"-G", "-s1"}, "thalassa TH\n", "θαλασσα Θ\n"},
      {"leading zeros are a number", {"-s", "01"}, "θ\n", "th\n"},
  };
  for (const Case& c : cases) {
    const TProcessResult r = Run(c.args, c.in);
    EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
  const TProcessResult list = Run({"--list-schemes"});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, "1\tBasic\n2\tCyrillic\n");
}

// Without -i: the current directory's ZELT.INI, else the user's, else the
// installed example beside the program. A copy of the program in a folder of
// the test's own stands for an installed one.
TEST_F(ZeltCli, SchemeFileSearch) {
  const fs::path texts = dir_ / "texts", prefix = dir_ / "prefix", home = dir_ / "home";
  for (const fs::path& d : {texts, prefix / "bin", prefix / "share/zelt", home})
    fs::create_directories(d);
  const fs::path program = prefix / "bin/zelt-cli";
  fs::copy_file(ZELT_CLI, program);
  const auto scheme = [](const std::string& title) {
    return "[*]" + title + "\n[1]" + kGreek48 + "\n[2]" + kLatin52 + "\n[3]\n[4]\n";
  };
  const auto put = [&](const fs::path& file, const std::string& title) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << scheme(title);
  };
  const auto list = [&](std::optional<std::string> xdg) {
    return RunProcess(program.string(), {"--list-schemes"}, "", texts, std::nullopt, nullptr,
                      {{"HOME", home.string()}, {"XDG_CONFIG_HOME", xdg}});
  };
  const fs::path real = fs::canonical(dir_);
  const std::string xdg = (dir_ / "xdg").string();

  const TProcessResult none = list(xdg);
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.err, "zelt-cli: no scheme file found; looked for '" +
                          (real / "texts/ZELT.INI").string() + "', '" + xdg +
                          "/zelt/ZELT.INI' or '" + (real / "prefix/share/zelt/ZELT.INI").string() +
                          "'\n");
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(RunProcess(program.string(), {"-s", "1"}, "θ\n", texts, std::nullopt, nullptr,
                       {{"HOME", home.string()}, {"XDG_CONFIG_HOME", xdg}})
                .exitCode,
            1);
  // Without XDG_CONFIG_HOME the user's folder is ~/.config/zelt.
  EXPECT_NE(list(std::nullopt).err.find("'" + home.string() + "/.config/zelt/ZELT.INI'"),
            std::string::npos);

  const struct {
    fs::path file;  // added before the run
    std::optional<std::string> xdg;
    std::string listed;
  } steps[] = {
      {prefix / "share/zelt/ZELT.INI", xdg, "1\tExample\n"},
      {home / ".config/zelt/ZELT.INI", xdg, "1\tExample\n"},  // not the user's folder
      {home / ".config/zelt/ZELT.INI", std::nullopt, "1\tHome\n"},
      {dir_ / "xdg/zelt/ZELT.INI", xdg, "1\tXdg\n"},
      {texts / "ZELT.INI", xdg, "1\tCurrent\n"},
  };
  const char* titles[] = {"Example", "Home", "Home", "Xdg", "Current"};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    put(steps[i].file, titles[i]);
    const TProcessResult r = list(steps[i].xdg);
    EXPECT_EQ(r.exitCode, 0) << i << ": " << r.err;
    EXPECT_EQ(r.out, steps[i].listed) << i;
  }
}

// The build tree is laid out as an installation: the program built there
// finds the shipped example.
TEST_F(ZeltCli, BuildTreeFindsTheShippedSchemes) {
  const TProcessResult r = RunProcess(ZELT_CLI, {"--list-schemes"}, "", dir_, std::nullopt, nullptr,
                                      {{"XDG_CONFIG_HOME", (dir_ / "none").string()}});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
}

// Restoring: the text, or instead the list of close choices for proofreading;
// without its model zelt-cli says where it looked and writes nothing.
TEST_F(ZeltCli, RestoresGreeklishAndListsCloseChoices) {
  const TProcessResult text = Run({"-R"}, "kalimera se olous\r\nPote;");
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_EQ(text.out, "καλημέρα σε όλους\r\nΠότε;");
  const TProcessResult list = Run({"--restore-alternatives"}, "kalimera se olous\nPote\n");
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_TRUE(list.out.starts_with("2\tPote\tΠοτέ\tΠότε")) << list.out;
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1);
  Write("a.txt", "Pote\n");
  const TProcessResult both = Run({"--restore-alternatives", "-o", "b.txt", "a.txt"});
  EXPECT_TRUE(both.out.starts_with("1\tPote\t")) << both.out;
  EXPECT_EQ(testing::ReadBytes(dir_ / "b.txt"), "Ποτέ\n");

  // A copy of the program with no data folder beside it.
  fs::create_directories(dir_ / "bin");
  fs::copy_file(ZELT_CLI, dir_ / "bin/zelt-cli");
  const TProcessResult lost =
      RunProcess((dir_ / "bin/zelt-cli").string(), {"-R"}, "kalimera\n", dir_);
  EXPECT_EQ(lost.exitCode, 1);
  EXPECT_EQ(lost.out, "");
  EXPECT_EQ(lost.err, "zelt-cli: cannot read the restore model '" +
                          (dir_ / "share/zelt/restore.model").string() +
                          "': No such file or directory\n");
}

TEST_F(ZeltCli, SchemeErrors) {
  EXPECT_EQ(Run({"--list-schemes", "--ini", "none.ini"}).err,
            "zelt-cli: cannot read scheme file 'none.ini': No such file or directory\n");

  WriteSchemes("other.ini");
  for (const std::string key : {"3", "0", "basic", "99999999999999999999"}) {
    const TProcessResult r = Run({"-i", "other.ini", "-s", key}, "θ\n");
    EXPECT_EQ(r.exitCode, 1) << key;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zelt-cli: scheme '" + key + "' not found in 'other.ini'\n");
  }
  EXPECT_EQ(Run({"-i", "other.ini", "--list-schemes"}).out, "1\tBasic\n2\tCyrillic\n");
  // The scheme file is read only when a scheme is asked for.
  EXPECT_EQ(Run({"-i", "none.ini"}, "α\n").out, "a\n");
}

TEST_F(ZeltCli, ResultTheEncodingCannotHoldWritesNothing) {
  WriteSchemes();
  Write("out.txt", "old\n");
  // Windows-1253 input; scheme 2 turns "A" into a Cyrillic letter.
  const TProcessResult r =
      Run({"-G", "-e", "cp1253", "-s", "Cyrillic", "-o", "out.txt"}, "b\r\nAb\r\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "zelt-cli: line 2 holds characters that Windows-1253 cannot store; nothing written\n");
  EXPECT_EQ(Slurp(dir_ / "out.txt"), "old\n");
  // The same text in UTF-8 holds it.
  EXPECT_EQ(Run({"-G", "-s", "2"}, "Ab\n").out, "ёβ\n");
}

}  // namespace
}  // namespace zelt

namespace zelt {
namespace {

// Reads from `fd` until `want` bytes came or `timeoutMs` passed without any.
std::string ReadFor(int fd, std::size_t want, int timeoutMs) {
  std::string got;
  char buf[256];
  while (got.size() < want) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) break;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

// With the encoding given, a line from a pipe that stays open is converted
// and written at once, not when the writer closes.
TEST(ZeltCliPipe, EachLineIsWrittenAsItArrives) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[1]);
    ::close(out[0]);
    ::execl(ZELT_CLI, ZELT_CLI, "-e", "utf-8", "-G", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ASSERT_TRUE(WriteAll(in[1], "kalos\n"));
  EXPECT_EQ(ReadFor(out[0], 11, 10000), "καλος\n");  // final sigma: the line has ended
  ASSERT_TRUE(WriteAll(in[1], "nai\r\nas"));
  EXPECT_EQ(ReadFor(out[0], 8, 10000), "ναι\r\n");  // a lone LF text: CR is a character
  ::close(in[1]);
  EXPECT_EQ(ReadFor(out[0], 100, 10000), "ας");
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace zelt
