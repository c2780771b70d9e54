/*
 * Renames, joins and deletes real files in the fixture's directory and checks the names and bytes
 * left on disk. Renaming answers with an errno value, joining with a result that tells status,
 * copied and unreadable sources and the encoding written. A rule shared by renaming and joining is
 * that an existing target is refused and keeps its content. Joining rewrites line ends and
 * encodings, so its expected targets are spelled out byte by byte.
 */
#include "files/file_ops.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include "common/temp_dir.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using FilesTest = testing::TempDirTest;
using testing::ReadBytes;
using testing::WriteBytes;

TEST_F(FilesTest, RenameMovesAFileButNeverReplacesOne) {
  WriteBytes(Path("a.txt"), "A");
  WriteBytes(Path("b.txt"), "B");
  fs::create_directory(Path("sub"));
  struct Case {
    const char* name;
    std::string from, to;
    int error;  // 0: renamed
  };
  // The rows share one directory and run in order. Only the last two change it: a.txt becomes
  // c.txt, which then moves to sub/d.txt, so a row placed after them would find other files.
  const Case cases[] = {
      {"target exists", Path("a.txt"), Path("b.txt"), EEXIST},
      {"source missing", Path("none.txt"), Path("c.txt"), ENOENT},
      {"the name box's mask", Path("*.*"), Path("c.txt"), ENOENT},
      {"empty new name", Path("a.txt"), "", ENOENT},
      {"into a directory of that name", Path("a.txt"), Path("sub"), EEXIST},
      {"plain rename", Path("a.txt"), Path("c.txt"), 0},
      {"a directory part moves it", Path("c.txt"), Path("sub/d.txt"), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RenameFile(c.from, c.to), c.error) << c.name;
  // Only the top level is listed, so the moved file appears as part of "sub".
  EXPECT_EQ(Names(), (std::vector<std::string>{"b.txt", "sub"}));
  EXPECT_EQ(ReadBytes(Path("b.txt")), "B");
  EXPECT_EQ(ReadBytes(Path("sub/d.txt")), "A");
}

TEST_F(FilesTest, ConcatenationCopiesLinesWithTheSourcesLineEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> sources;  // contents
    std::string target;
  };
  // Each source keeps its own kind of line end: LF if it has LF but no CR LF, and CR LF if it has
  // one or has no line end at all. So "a\rb\nc" becomes three LF lines, "a\rb\r\nc\nd" four CR LF
  // lines, and "z" gains CR LF even after an LF source. In the UTF-16 row the bytes 0D 0A form the
  // single unit U+0A0D, which is a character and must not be split as a line end.
  const Case cases[] = {
      {"lines without a final break", {"1\r\n2", "3"}, "1\r\n2\r\n3\r\n"},
      {"LF sources keep LF", {"x\ny\n", "z"}, "x\ny\nz\r\n"},
      {"lone CR and LF end lines too", {"a\rb\r\nc\nd"}, "a\r\nb\r\nc\r\nd\r\n"},
      {"LF source with a lone CR", {"a\rb\nc"}, "a\nb\nc\n"},
      {"0x1A ends a source",
       {"ab\x1A"
        "cd\r\n",
        "e"},
       "ab\r\ne\r\n"},
      {"empty source", {"", "q"}, "q\r\n"},
      {"bytes kept", {"\xE1\xE2\0\xFF\r\n"s}, "\xE1\xE2\0\xFF\r\n"s},
      {"UTF-16 first: all in its form, one mark, lines split in units",
       {"\xFF\xFE\xB1\x03\r\0\n\0\x0D\x0A"s, "\xFE\xFF\0a\0\n\0\r\0b"s, "c"},
       "\xFF\xFE\xB1\x03\r\0\n\0\x0D\x0A\r\0\n\0a\0\n\0\n\0b\0\n\0c\0\r\0\n\0"s},
      {"Windows-1253 then UTF-8 that fits: Windows-1253",
       {"\xE1\n"s, "\xCE\xB2\n"s},
       "\xE1\n\xE2\n"s},
      {"Windows-1253 then UTF-8 that does not fit: UTF-8",
       {"\xE1\r\n"s, "\xD1\x91\r\n"s},
       "\xCE\xB1\r\n\xD1\x91\r\n"s},
      {"UTF-8 with a mark first: one mark",
       {"\xEF\xBB\xBF"
        "a\n"s,
        "\xEF\xBB\xBF\xE2\x82\xAC\n"s},
       "\xEF\xBB\xBF"
       "a\n\xE2\x82\xAC\n"s},
      {"malformed bytes in UTF-8 kept", {"\xCE\xB1\x80\n"s}, "\xCE\xB1\x80\n"s},
  };
  // One counter names sources and targets alike, so no case meets a file of an earlier one; an
  // existing target would be refused.
  int n = 0;
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const std::string& bytes : c.sources) {
      names.push_back(Path("s" + std::to_string(n++)));
      WriteBytes(names.back(), bytes);
    }
    const std::string target = Path("t" + std::to_string(n++));
    const TConcatResult r = ConcatenateFiles(names, target);
    EXPECT_EQ(r.Status, TConcatStatus::Ok) << c.name;
    EXPECT_EQ(r.Copied, names) << c.name;
    EXPECT_TRUE(r.Unreadable.empty()) << c.name;
    EXPECT_EQ(ReadBytes(target), c.target) << c.name;
  }
}

TEST_F(FilesTest, ConcatenationSaysWhichEncodingItWroteWhenSourcesDiffered) {
  WriteBytes(Path("a.txt"), "\xE1\n");
  WriteBytes(Path("b.txt"), "\xCE\xB2\n");
  // This letter, ё, does not exist in Windows-1253, while the β of b.txt does. Joined after a.txt,
  // β is therefore written as the byte E2, but ё forces the whole target into UTF-8.
  WriteBytes(Path("c.txt"), "\xD1\x91\n");
  const TConcatResult same = ConcatenateFiles({Path("b.txt"), Path("c.txt")}, Path("t1"));
  EXPECT_FALSE(same.MixedEncodings);
  EXPECT_EQ(same.Written, TEncoding::Utf8);
  const TConcatResult fits = ConcatenateFiles({Path("a.txt"), Path("b.txt")}, Path("t2"));
  EXPECT_TRUE(fits.MixedEncodings);
  EXPECT_EQ(fits.Written, TEncoding::Windows1253);
  const TConcatResult wider = ConcatenateFiles({Path("a.txt"), Path("c.txt")}, Path("t3"));
  EXPECT_TRUE(wider.MixedEncodings);
  EXPECT_EQ(wider.Written, TEncoding::Utf8);
}

TEST_F(FilesTest, ConcatenationSkipsUnreadableSourcesAndNamesThem) {
  WriteBytes(Path("a.txt"), "a");
  WriteBytes(Path("c.txt"), "c");
  fs::create_directory(Path("dir"));
  const std::vector<std::string> sources = {Path("a.txt"), Path("gone.txt"), Path("dir"),
                                            Path("c.txt")};
  const TConcatResult r = ConcatenateFiles(sources, Path("t.txt"));
  // Skipped sources do not change the status, so a caller has to look at Unreadable to learn of
  // them.
  EXPECT_EQ(r.Status, TConcatStatus::Ok);
  EXPECT_EQ(r.Unreadable, (std::vector<std::string>{Path("gone.txt"), Path("dir")}));
  EXPECT_EQ(r.Copied, (std::vector<std::string>{Path("a.txt"), Path("c.txt")}));
  EXPECT_EQ(ReadBytes(Path("t.txt")), "a\r\nc\r\n");
}

TEST_F(FilesTest, ConcatenationNeverTouchesAnExistingTarget) {
  WriteBytes(Path("a.txt"), "a");
  WriteBytes(Path("t.txt"), "precious");
  fs::create_directory(Path("d"));
  // An existing file, an existing directory and a path whose parent is missing all give the same
  // status.
  for (const std::string& target : {Path("t.txt"), Path("d"), Path("missing/t.txt")}) {
    const TConcatResult r = ConcatenateFiles({Path("a.txt")}, target);
    EXPECT_EQ(r.Status, TConcatStatus::CannotCreate) << target;
    EXPECT_TRUE(r.Copied.empty());
  }
  EXPECT_EQ(ReadBytes(Path("t.txt")), "precious");
}

TEST_F(FilesTest, ConcatenationOnAFullDiskReportsItAndLeavesNoTarget) {
  // With the limit of 250000 bytes set below, the first source fits and the second cannot, as the
  // two together need over 400000.
  const std::string big(200'000, 'x');
  WriteBytes(Path("a.txt"), big);
  WriteBytes(Path("b.txt"), big);
  // The size limit is set in a child process, since it would otherwise hold for the rest of the
  // test run.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    const rlimit limit{250'000, 250'000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
    // A failed expectation in the child would not reach the parent, so the outcome travels in the
    // exit code: the status, plus 10 if any source is listed as copied. 100 means that the limit
    // could not be set.
    const TConcatResult r = ConcatenateFiles({Path("a.txt"), Path("b.txt")}, Path("t.txt"));
    ::_exit(static_cast<int>(r.Status) + (r.Copied.empty() ? 0 : 10));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended by itself and was not killed by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  // Equality also proves that Copied was empty, since the code would otherwise be 10 higher.
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(TConcatStatus::CannotWrite));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(ReadBytes(Path("a.txt")), big);
}

TEST_F(FilesTest, DeleteRemovesTheNamedFilesAndIgnoresFailures) {
  WriteBytes(Path("a.txt"), "a");
  WriteBytes(Path("b.txt"), "b");
  WriteBytes(Path("c.txt"), "c");
  // The missing file stands in the middle, so c.txt goes only if a failure does not end the loop
  // over the names.
  DeleteFiles({Path("a.txt"), Path("missing.txt"), Path("c.txt")});
  EXPECT_EQ(Names(), std::vector<std::string>{"b.txt"});
}

}  // namespace
}  // namespace zelt
