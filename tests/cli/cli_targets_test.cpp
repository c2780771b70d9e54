// zelt-cli writing every kind of target from every kind of input: each input
// is read once, a file is never read while it is written, and replacing a
// file replaces it, whatever name leads to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_dir.h"
#include "run_process.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunPiped;
using testing::TPipedRun;
using testing::TProcessResult;
using testing::WriteBytes;

constexpr uid_t kNobody = 65534;  // an ordinary user, for root to become

// The program to run for `how`: for another user, a copy of it in `dir`
// (which that user can reach), since the build tree may lie in a folder
// only its owner can enter (a clone in a private temporary folder).
std::string CliFor(const TPipedRun& how, const fs::path& dir) {
  if (!how.User) return ZELT_CLI;
  const fs::path copy = dir / "zelt-cli";
  if (!fs::exists(copy)) {
    fs::copy_file(ZELT_CLI, copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  return copy.string();
}

constexpr const char* kInput = "kalimera sas\nkalos filos\n";
constexpr const char* kOutput = "καλιμερα σας\nκαλος φιλος\n";
constexpr const char* kOld = "IMPORTANT\n";

enum class TTarget { Regular, HardLinked, Symlinked, ProcPath, ReadOnlyFolder, Fifo, Stdout };
enum class TInput { File, Pipe, Fifo, TheTarget };

const char* Name(TTarget t) {
  switch (t) {
    case TTarget::Regular:
      return "regular file";
    case TTarget::HardLinked:
      return "file with a second hard link";
    case TTarget::Symlinked:
      return "symbolic link";
    case TTarget::ProcPath:
      return "/proc path";
    case TTarget::ReadOnlyFolder:
      return "file in a read-only folder";
    case TTarget::Fifo:
      return "FIFO with a reader";
    case TTarget::Stdout:
      return "/dev/stdout into a pipe";
  }
  return "";
}

const char* Name(TInput i) {
  switch (i) {
    case TInput::File:
      return "a file";
    case TInput::Pipe:
      return "a pipe";
    case TInput::Fifo:
      return "a FIFO";
    case TInput::TheTarget:
      return "the target itself";
  }
  return "";
}

// Opens the FIFO `path` for `flags` once a peer has it open, or gives up
// when `done` says the peer will never come.
int OpenFifoPeer(const fs::path& path, int flags, const std::atomic<bool>& done) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENXIO || done) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// One case: `target` written with -o from `input`, with the encoding named
// (-e utf-8, which streams) or detected (read whole).
struct TCase {
  TTarget Target;
  TInput Input;
  bool Forced;
};

class ZeltCliTargets : public testing::TempDirTest {
 protected:
  void Check(const TCase& c) {
    const bool asUser = c.Target == TTarget::ReadOnlyFolder && ::geteuid() == 0;
    const fs::path dir = dir_ / ("case" + std::to_string(count_++));
    fs::create_directory(dir);
    const fs::path file = dir / "t.txt";  // the target's file, where there is one
    const bool fromTarget = c.Input == TInput::TheTarget;
    WriteBytes(file, fromTarget ? kInput : kOld);
    WriteBytes(dir / "in.txt", kInput);

    std::string target = "t.txt";
    std::string self = "t.txt";  // the target's file by another name, as the input
    switch (c.Target) {
      case TTarget::HardLinked:
        fs::create_hard_link(file, dir / "t2.txt");
        self = "t2.txt";
        break;
      case TTarget::Symlinked:
        fs::create_symlink("t.txt", dir / "link.txt");
        target = "link.txt";
        break;
      case TTarget::ProcPath:
        target = "/proc/self/cwd/t.txt";
        break;
      case TTarget::ReadOnlyFolder:
        target = self = "ro/t.txt";
        fs::create_directory(dir / "ro");
        fs::rename(file, dir / "ro/t.txt");
        break;
      case TTarget::Fifo:
        ASSERT_EQ(::mkfifo((dir / "out.fifo").c_str(), 0600), 0);
        target = "out.fifo";
        break;
      case TTarget::Stdout:
        target = "/dev/stdout";
        break;
      default:
        break;
    }
    const fs::path real = c.Target == TTarget::ReadOnlyFolder ? dir / "ro/t.txt" : file;
    if (c.Input == TInput::Fifo) {
      ASSERT_EQ(::mkfifo((dir / "in.fifo").c_str(), 0600), 0);
    }
    if (asUser) {
      fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
      for (const fs::path& p : {dir, dir / "ro", real, dir / "in.txt"})
        ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0) << p;
      if (c.Input == TInput::Fifo) {
        ASSERT_EQ(::chown((dir / "in.fifo").c_str(), kNobody, kNobody), 0);
      }
    }
    if (c.Target == TTarget::ReadOnlyFolder)
      fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);

    std::vector<std::string> args{"-G", "-o", target};
    if (c.Forced) args.insert(args.begin(), {"-e", "utf-8"});
    TPipedRun how;
    how.TimeoutMs = 10'000;
    if (asUser) how.User = kNobody;
    switch (c.Input) {
      case TInput::File:
        args.push_back("in.txt");
        break;
      case TInput::Pipe:
        args.push_back("-");
        how.Stdin = kInput;
        break;
      case TInput::Fifo:
        args.push_back("in.fifo");
        break;
      case TInput::TheTarget:
        args.push_back(self);
        break;
    }

    // The FIFOs' other ends, each in a thread of its own.
    std::atomic<bool> finished{false}, read{false};
    std::string fromFifo;
    std::thread reader, writer;
    if (c.Target == TTarget::Fifo)
      reader = std::thread([&] {
        // Waits for the writer: without one, a read would end at once.
        const int fd = ::open((dir / "out.fifo").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
          read = true;
          return;
        }
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
          fromFifo.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        read = true;
      });
    if (c.Input == TInput::Fifo)
      writer = std::thread([&] {
        const int fd = OpenFifoPeer(dir / "in.fifo", O_WRONLY, finished);
        if (fd < 0) return;
        ::fcntl(fd, F_SETFL, 0);
        const std::string_view text = kInput;
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
      });
    const TProcessResult r = RunPiped(CliFor(how, dir_), args, dir, how);
    finished = true;
    if (reader.joinable()) {
      // Should zelt-cli never have opened it, a writer of our own ends the wait.
      while (!read) {
        ::close(::open((dir / "out.fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      reader.join();
    }
    if (writer.joinable()) writer.join();

    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    switch (c.Target) {
      case TTarget::Fifo:
        EXPECT_EQ(fromFifo, kOutput);
        EXPECT_TRUE(fs::is_fifo(dir / "out.fifo"));
        EXPECT_EQ(ReadBytes(file), fromTarget ? kInput : kOld);
        break;
      case TTarget::Stdout:
        EXPECT_EQ(r.out, kOutput);
        EXPECT_EQ(ReadBytes(file), fromTarget ? kInput : kOld);
        break;
      default:
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadBytes(real), kOutput);
    }
    // Every name still leads to the one file it did.
    if (c.Target == TTarget::HardLinked) {
      EXPECT_TRUE(fs::equivalent(file, dir / "t2.txt"));
      EXPECT_EQ(fs::hard_link_count(file), 2u);
    }
    if (c.Target == TTarget::Symlinked) {
      EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
      EXPECT_EQ(fs::read_symlink(dir / "link.txt"), "t.txt");
    }
    // Nothing left beside the target: no temporary file, no copy.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(real.parent_path()))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{"t.txt"};
    if (real.parent_path() == dir) {
      expected = {"in.txt", "t.txt"};
      if (c.Input == TInput::Fifo) expected.push_back("in.fifo");
      if (c.Target == TTarget::Fifo) expected.push_back("out.fifo");
      if (c.Target == TTarget::HardLinked) expected.push_back("t2.txt");
      if (c.Target == TTarget::Symlinked) expected.push_back("link.txt");
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(names, expected);
  }

 private:
  int count_ = 0;
};

TEST_F(ZeltCliTargets, EveryTargetFromEveryInput) {
  for (const TTarget target :
       {TTarget::Regular, TTarget::HardLinked, TTarget::Symlinked, TTarget::ProcPath,
        TTarget::ReadOnlyFolder, TTarget::Fifo, TTarget::Stdout})
    for (const TInput input : {TInput::File, TInput::Pipe, TInput::Fifo, TInput::TheTarget})
      for (const bool forced : {false, true}) {
        const bool hasFile = target != TTarget::Fifo && target != TTarget::Stdout;
        if (input == TInput::TheTarget && !hasFile) continue;
        SCOPED_TRACE(std::string(Name(target)) + " from " + Name(input) +
                     (forced ? ", -e utf-8" : ""));
        Check({target, input, forced});
      }
}

// A big file converted into itself through a name it shares with another
// (so it is written in place) comes out whole: it is never read while written.
TEST_F(ZeltCliTargets, ABigFileConvertedIntoItselfInPlaceComesOutWhole) {
  WriteBytes(dir_ / "ZELT.INI",
             "[*]Pairs\n[1]ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv\n"
             "[2]ΑΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ\n"
             "[3]θ-th ψ-ps ξ-ks χ-ch ου-ou\n[4]th-θ ps-ψ ks-ξ ch-χ ou-ου\n");
  // Windows-1253 Greek that grows to Greeklish, so the writing would overtake the reading.
  const std::string line = "\xE8\xDC\xEB\xE1\xF3\xF3\xE1 \xF8\xF5\xF7\xDE \xEE\xDD\xED\xEF\xF2\r\n";
  std::string text;
  while (text.size() < (std::size_t{6} << 20)) text += line;
  for (const bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "-I" : "-o F F");
    WriteBytes(dir_ / "big.txt", text);
    fs::remove(dir_ / "big-link.txt");
    fs::create_hard_link(dir_ / "big.txt", dir_ / "big-link.txt");
    const TProcessResult expected =
        RunPiped(ZELT_CLI, {"-g", "-e", "cp1253", "-s", "1", "big.txt"}, dir_, {});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    ASSERT_TRUE(expected.out.starts_with("thalassa psychh ksenos\r\n"));
    std::vector<std::string> args{"-g", "-e", "cp1253", "-s", "1"};
    if (inPlace) {
      args.insert(args.end(), {"-I", "big.txt"});
    } else {
      args.insert(args.end(), {"-o", "big.txt", "big-link.txt"});
    }
    const TProcessResult r = RunPiped(ZELT_CLI, args, dir_, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    const std::string got = ReadBytes(dir_ / "big.txt");
    EXPECT_EQ(got.size(), expected.out.size());
    EXPECT_TRUE(got == expected.out);
    EXPECT_TRUE(fs::equivalent(dir_ / "big.txt", dir_ / "big-link.txt"));
  }
  // ASCII read as UTF-8 and written into itself is no false "not valid UTF-8".
  WriteBytes(dir_ / "big.txt", std::string(std::size_t{4} << 20, 'a'));
  const TProcessResult ascii =
      RunPiped(ZELT_CLI, {"-G", "-o", "big.txt", "big-link.txt"}, dir_, {});
  EXPECT_EQ(ascii.exitCode, 0);
  EXPECT_EQ(ascii.err, "");
}

// The same bytes give the same output from a pipe as by name: the first
// line end decides for both.
TEST_F(ZeltCliTargets, APipeConvertsAsTheSameFileByName) {
  const char* const texts[] = {
      "psyxi\nkalos\nkalos\n",           // LF
      "psyxi\r\nkalos\r\nkalos\r\n",     // CR LF
      "psyxi\nkalos\r\nkalos\r\n",       // LF first, then CR LF
      "psyxi\r\nkalos\nkalos\r\nkalos",  // CR LF first, then LF; no last line end
      "kalos\rkalos",                    // no line end at all
  };
  WriteBytes(dir_ / "mixed.txt", texts[2]);
  // A lone CR is a character of an LF text's line, so its sigma is no word's last.
  EXPECT_EQ(RunPiped(ZELT_CLI, {"-G", "mixed.txt"}, dir_, {}).out, "πσυχι\nκαλοσ\r\nκαλοσ\r\n");
  for (const char* text : texts)
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-G"}, {"-G", "-e", "utf-8"}, {"-g", "-e", "cp1253"}}) {
      SCOPED_TRACE(::testing::PrintToString(text) + " " + options.back());
      WriteBytes(dir_ / "in.txt", text);
      std::vector<std::string> byName = options, piped = options;
      byName.push_back("in.txt");
      TPipedRun how;
      how.Stdin = text;
      const TProcessResult file = RunPiped(ZELT_CLI, byName, dir_, {});
      const TProcessResult pipe = RunPiped(ZELT_CLI, piped, dir_, how);
      EXPECT_EQ(file.exitCode, 0);
      EXPECT_EQ(pipe.exitCode, 0);
      EXPECT_EQ(pipe.out, file.out);
    }
}

// What the messages say was written is what was written.
class ZeltCliMessages : public testing::TempDirTest {
 protected:
  TProcessResult Run(const std::vector<std::string>& args, const TPipedRun& how = {}) {
    return RunPiped(CliFor(how, dir_), args, dir_, how);
  }
};

TEST_F(ZeltCliMessages, AStreamStoppedByALineWindows1253CannotHoldSaysWhatWasWritten) {
  // Scheme 1 makes "A" a Cyrillic letter, which Windows-1253 lacks.
  WriteBytes(dir_ / "ZELT.INI",
             "[*]Cyrillic\n[1]ABGDEZHUIKLMNJOPRSTYFXCVabgdezhuiklmnjoprstyfxcv\n"
             "[2]ёΒΨΔΕΦΓΗΙΞΚΛΜΝΟΠ_ΡΣΤΘΩ_ΧΥΖαβψδεφγηιξκλμνοπ_ρστθω_χυζ\n[3]\n[4]\n");
  const std::string text = "b\r\nb\r\nAb\r\nb\r\n";
  WriteBytes(dir_ / "in.txt", text);
  TPipedRun piped;
  piped.Stdin = text;
  const std::vector<std::string> options{"-G", "-e", "cp1253", "-s", "1"};
  struct TRun {
    std::vector<std::string> Args;
    bool FromPipe;
    std::string Out, Err;
  };
  const TRun runs[] = {
      {{"-"},
       true,
       "\xE2\r\n\xE2\r\n",
       "zelt-cli: line 3 holds characters that Windows-1253 cannot store; the output stops "
       "before that line, after 2 lines\n"},
      {{"in.txt"},
       false,
       "\xE2\r\n\xE2\r\n",
       "zelt-cli: 'in.txt': line 3 holds characters that Windows-1253 cannot store; the output "
       "stops before that line, after 2 lines\n"},
      {{"-o", "out.txt", "in.txt"},
       false,
       "",
       "zelt-cli: 'in.txt': line 3 holds characters that Windows-1253 cannot store; nothing "
       "written\n"},
  };
  for (const TRun& run : runs) {
    std::vector<std::string> args = options;
    args.insert(args.end(), run.Args.begin(), run.Args.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    const TProcessResult r = Run(args, run.FromPipe ? piped : TPipedRun{});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, run.Out);
    EXPECT_EQ(r.err, run.Err);
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
  // A first line that fails: nothing at all.
  piped.Stdin = "Ab\r\n";
  const TProcessResult first = Run(options, piped);
  EXPECT_EQ(first.out, "");
  EXPECT_EQ(first.err,
            "zelt-cli: line 1 holds characters that Windows-1253 cannot store; nothing written\n");
}

TEST_F(ZeltCliMessages, NamesShowNoControlCharacters) {
  const TProcessResult r = Run({"-G", "no\x1b[31mfile\n"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "zelt-cli: cannot read 'no\\x1b[31mfile\\n': No such file or directory\n");
}

TEST_F(ZeltCliMessages, InPlaceTakesOnlyRegularFiles) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  WriteBytes(dir_ / "ok.txt", "b\n");
  const TProcessResult r = Run({"-G", "-I", "fifo", "folder", "/dev/null", "ok.txt"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "zelt-cli: cannot convert 'fifo' in place: it is a FIFO, not a regular file\n"
            "zelt-cli: cannot convert 'folder' in place: it is a directory, not a regular file\n"
            "zelt-cli: cannot convert '/dev/null' in place: it is a device, not a regular file\n");
  EXPECT_EQ(ReadBytes(dir_ / "ok.txt"), "β\n");
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
}

// A file written in place whose copy of the old contents cannot be made: the
// message names the copy, and the file is left as it was.
TEST_F(ZeltCliMessages, ACopyThatCannotBeMadeIsNamed) {
  fs::create_directory(dir_ / "ro");
  WriteBytes(dir_ / "ro/t.txt", "old\n");
  fs::create_hard_link(dir_ / "ro/t.txt", dir_ / "ro/t2.txt");
  TPipedRun how;
  how.Stdin = "kalos\n";
  how.Env = {{"TMPDIR", (dir_ / "none").string()}};
  if (::geteuid() == 0) {
    how.User = kNobody;
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec);
    ASSERT_EQ(::chown((dir_ / "ro").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown((dir_ / "ro/t.txt").c_str(), kNobody, kNobody), 0);
  }
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const TProcessResult r = Run({"-G", "-o", "ro/t.txt"}, how);
  EXPECT_EQ(r.exitCode, 1);
  const std::string start =
      "zelt-cli: cannot make the copy '" + (dir_ / "none").string() + "/t.txt.zelt-backup-";
  const std::string end =
      "' of the old contents of 'ro/t.txt': No such file or directory; nothing written\n";
  EXPECT_TRUE(r.err.starts_with(start) && r.err.ends_with(end)) << r.err;
  EXPECT_EQ(ReadBytes(dir_ / "ro/t.txt"), "old\n");
}

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's own mappings need more room than any limit
// Memory runs out in the second of several inputs: the message names it and
// says what the first became.
TEST_F(ZeltCliMessages, OutOfMemoryNamesTheInputAndWhatWasDone) {
  WriteBytes(dir_ / "a.txt", "kalos\n");
  {
    // A UTF-16 text is read whole: 2 GiB of it cannot be, under a 1 GiB limit.
    WriteBytes(dir_ / "big.txt", "\xFF\xFE");
    fs::resize_file(dir_ / "big.txt", std::uintmax_t{2} << 30);
  }
  TPipedRun how;
  how.MemoryLimit = rlim_t{1} << 30;
  struct TRun {
    std::vector<std::string> Args;
    std::string Out, Err;
  };
  const TRun runs[] = {
      {{"-G", "a.txt", "big.txt"},
       "καλος\n",
       "zelt-cli: out of memory while converting 'big.txt'; converted before it: 'a.txt'\n"},
      {{"-G", "-o", "out.txt", "a.txt", "big.txt"},
       "",
       "zelt-cli: out of memory while converting 'big.txt'; nothing written\n"},
      {{"-G", "big.txt", "a.txt"},
       "",
       "zelt-cli: out of memory while converting 'big.txt'; nothing written\n"},
      {{"-G", "-I", "a.txt", "big.txt"},
       "",
       "zelt-cli: out of memory while converting 'big.txt', which is left as it was; converted "
       "before it: 'a.txt'\n"},
  };
  for (const TRun& run : runs) {
    SCOPED_TRACE(::testing::PrintToString(run.Args));
    const TProcessResult r = Run(run.Args, how);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, run.Out);
    EXPECT_EQ(r.err, run.Err);
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
  EXPECT_EQ(ReadBytes(dir_ / "a.txt"), "καλος\n");
}
#endif

}  // namespace
}  // namespace zelt
