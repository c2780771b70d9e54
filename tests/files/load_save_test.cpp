/*
 * Runs loading and saving against real files in a temporary directory and checks what ends up on
 * disk. A loading test writes raw bytes, loads them and compares status, lines and detected
 * format; a saving test builds a document in memory, saves it and reads the raw bytes back. Round
 * trips join the two, so detection, decoding and encoding have to agree byte for byte. Many saving
 * tests also list the directory afterwards, because a leftover temporary file counts as a failure.
 */
#include "files/load_save.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <fstream>
#include <random>

#include "common/temp_dir.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using FilesTest = testing::TempDirTest;
using testing::ReadBytes;
using testing::WriteBytes;

// Follows symbolic links, so a link gives the mode of the file it leads to. The mask drops the
// file type and keeps the permission, setuid, setgid and sticky bits: 0100640 becomes 0640. If
// stat fails, the failure is recorded and the zeroed struct makes the result 0.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Leaves the byte order mark and LastLineEnded at the defaults of TDocument; a test that needs
// other values sets them on the result.
TDocument Doc(std::vector<std::u16string> lines, TEncoding encoding = TEncoding::Utf8,
              TLineEnd lineEnd = TLineEnd::CrLf) {
  TDocument d;
  d.Lines = std::move(lines);
  d.Format.Encoding = encoding;
  d.Format.LineEnd = lineEnd;
  return d;
}

// --- Loading -----------------------------------------------------------------------------

TEST_F(FilesTest, LoadGivesTheDocumentOfTheFile) {
  const std::string name = Path("page.htm");
  // The first four bytes are no valid UTF-8, since 0xCA needs a continuation byte after it and
  // 0xE1 is none, so the text is taken as Windows-1253. The code #41 has to stay three characters:
  // loading does not convert codes, saving may.
  WriteBytes(name, "\xCA\xE1\xEB\xDE\r\n#41\r\n");
  const TLoadResult r = LoadDocument(name);
  EXPECT_EQ(r.Status, TLoadStatus::Ok);
  EXPECT_EQ(r.Status, TLoadStatus::Ok);
  EXPECT_EQ(r.Document.Lines, (std::vector<std::u16string>{u"Καλή", u"#41"}));
  EXPECT_EQ(r.Document.Format.Encoding, TEncoding::Windows1253);
  EXPECT_EQ(r.Document.Format.LineEnd, TLineEnd::CrLf);
}

// UTF-16 and UTF-8 with a stray byte load as such and save back unchanged.
TEST_F(FilesTest, LoadAndSaveKeepUtf16AndMalformedUtf8) {
  std::string greek;
  for (int i = 0; i < 100; ++i) greek += "\xCE\xB1";
  // The s suffix keeps the bytes after the first NUL. In the second file 200 bytes of valid Greek
  // stand against one stray 0xE1, so it is still taken as UTF-8, and that byte has to come back as
  // it was.
  const std::string files[] = {"\xFE\xFF\x03\xB1\0\r\0\n"s, greek + "\r\n\xE1\r\n"};
  const TEncoding encodings[] = {TEncoding::Utf16Be, TEncoding::Utf8};
  for (int i = 0; i < 2; ++i) {
    WriteBytes(Path("in.txt"), files[i]);
    const TLoadResult r = LoadDocument(Path("in.txt"));
    ASSERT_EQ(r.Status, TLoadStatus::Ok);
    EXPECT_EQ(r.Document.Format.Encoding, encodings[i]);
    EXPECT_EQ(SaveDocument(Path("out.txt"), r.Document, {}).Status, TSaveStatus::Ok);
    EXPECT_EQ(ReadBytes(Path("out.txt")), files[i]);
  }
}

TEST_F(FilesTest, LoadOfAnEmptyFileGivesNoLines) {
  WriteBytes(Path("empty.txt"), "");
  const TLoadResult r = LoadDocument(Path("empty.txt"));
  EXPECT_EQ(r.Status, TLoadStatus::Ok);
  EXPECT_TRUE(r.Document.Lines.empty());
}

TEST_F(FilesTest, LoadReadsTheWholeFileNulBytesIncluded) {
  // A megabyte with NUL bytes early on: nothing is cut at a NUL byte or at any size.
  std::string bytes;
  for (int i = 0; bytes.size() < 1'000'000; ++i)
    bytes += "line " + std::to_string(i) + (i % 7 == 0 ? "\0\x01"s : "") + "\r\n";
  WriteBytes(Path("big.txt"), bytes);
  const TLoadResult r = LoadDocument(Path("big.txt"));
  ASSERT_EQ(r.Status, TLoadStatus::Ok);
  std::string out;
  ASSERT_EQ(EncodeDocument(r.Document, out), std::nullopt);
  EXPECT_TRUE(out == bytes) << "sizes " << out.size() << " and " << bytes.size();
}

TEST_F(FilesTest, LoadOfAReadOnlyFileWorks) {
  WriteBytes(Path("ro.txt"), "a\r\n");
  fs::permissions(Path("ro.txt"), fs::perms::owner_read);
  const TLoadResult r = LoadDocument(Path("ro.txt"));
  EXPECT_EQ(r.Status, TLoadStatus::Ok);
  EXPECT_EQ(r.Document.Lines, std::vector<std::u16string>{u"a"});
}

TEST_F(FilesTest, LoadReportsWhatKeepsAFileFromLoading) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);  // would block a reading open forever
  fs::create_directory(Path("folder"));
  {
    // Binding creates the socket's entry in the directory, and closing the descriptor does not
    // remove it, so the path still names a socket when the cases run.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = Path("socket");
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    path.copy(addr.sun_path, path.size());
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(s);
  }
  struct Case {
    std::string name;
    TLoadStatus status;
    int error;
  };
  // A directory counts as missing, with ENOENT, although it exists. Nothing creates x.txt, so the
  // name below it also gives ENOENT and not ENOTDIR.
  const Case cases[] = {
      {Path("x.txt"), TLoadStatus::NotExist, ENOENT},
      {"", TLoadStatus::NotExist, ENOENT},
      {Path("folder"), TLoadStatus::NotExist, ENOENT},
      {Path("x.txt/y"), TLoadStatus::NotExist, ENOENT},
      {Path("socket"), TLoadStatus::CannotOpen, ENXIO},  // no file can open a socket, root neither
      {Path("fifo"), TLoadStatus::CannotOpen, EINVAL},   // opened, but no regular file
  };
  for (const Case& c : cases) {
    const TLoadResult r = LoadDocument(c.name);
    EXPECT_EQ(r.Status, c.status) << c.name;
    EXPECT_EQ(r.Error, c.error) << c.name;
    EXPECT_TRUE(r.Document.Lines.empty()) << c.name;
  }
}

TEST_F(FilesTest, LoadOfAnUnreadableFileCannotOpen) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file; the socket case covers root";
  WriteBytes(Path("secret.txt"), "a");
  fs::permissions(Path("secret.txt"), fs::perms::none);
  const TLoadResult r = LoadDocument(Path("secret.txt"));
  EXPECT_EQ(r.Status, TLoadStatus::CannotOpen);
  EXPECT_EQ(r.Error, EACCES);
}

TEST(FileExists, ADirectoryIsNoFile) {
  EXPECT_FALSE(FileExists(fs::temp_directory_path()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("/nonexistent-zelt-file"));
  EXPECT_TRUE(FileExists("/dev/null"));
}

// --- Saving ------------------------------------------------------------------------------

TEST_F(FilesTest, SaveCreatesTheFileAndReportsSuccess) {
  const std::string name = Path("new.txt");
  const TSaveResult r = SaveDocument(name, Doc({u"a", u"b"}), {});
  EXPECT_EQ(r.Status, TSaveStatus::Ok);
  EXPECT_EQ(ReadBytes(name), "a\r\nb\r\n");
  // umask returns the old mask only while setting a new one, so it is cleared and put back at
  // once. With a mask of 022 the new file should have 0666 less those bits, 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(ModeOf(name), 0666 & ~mask);
  EXPECT_EQ(Names(), std::vector<std::string>{"new.txt"});
}

TEST_F(FilesTest, SaveOfAnEmptyDocumentCreatesAnEmptyFile) {
  WriteBytes(Path("old.txt"), "old text");
  EXPECT_EQ(SaveDocument(Path("old.txt"), TDocument{}, {}).Status, TSaveStatus::Ok);
  EXPECT_EQ(ReadBytes(Path("old.txt")), "");
}

TEST_F(FilesTest, SaveWritesTheDocumentsEncodingLineEndAndBom) {
  struct Case {
    const char* name;
    TDocument doc;
    TSaveOptions options;
    std::string bytes;
  };
  TDocument withBom = Doc({u"α"}, TEncoding::Utf8, TLineEnd::Lf);
  withBom.Format.Bom = true;
  TDocument open = Doc({u"a", u"b"}, TEncoding::Utf8, TLineEnd::Lf);
  open.LastLineEnded = false;
  // A code names a Windows-1253 byte. #E9 is iota, so it becomes the byte E9 in that encoding and
  // CE B9 in UTF-8; #81 has no character there and stays as text. With the first two options true,
  // the code in the tag and the reference &#931; are left alone while the bare #E9 is converted;
  // with both false, codes stay. The third option keeps an unended last line open, which otherwise
  // gains a line end.
  const Case cases[] = {
      {"codes in Windows-1253", Doc({u"Caf#E9"}, TEncoding::Windows1253), {}, "Caf\xE9\r\n"},
      {"codes in UTF-8",
       Doc({u"Caf#E9 #81"}, TEncoding::Utf8, TLineEnd::Lf),
       {},
       "Caf\xCE\xB9 #81\n"},
      {"codes kept", Doc({u"Caf#E9"}, TEncoding::Windows1253), {false, false}, "Caf#E9\r\n"},
      {"HTML kept",
       Doc({u"<a href=\"#E9\">#E9&#931;"}, TEncoding::Windows1253),
       {true, true},
       "<a href=\"#E9\">\xE9&#931;\r\n"},
      {"BOM", withBom, {}, "\xEF\xBB\xBF\xCE\xB1\n"},
      {"NUL and lone CR", Doc({u"a\0\r"s, u""}, TEncoding::Windows1253), {}, "a\0\r\r\n\r\n"s},
      {"open last line ended", open, {}, "a\nb\n"},
      {"open last line kept open", open, {false, false, true}, "a\nb"},
      {"ended last line kept",
       Doc({u"a"}, TEncoding::Utf8, TLineEnd::Lf),
       {false, false, true},
       "a\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveDocument(Path("out.txt"), c.doc, c.options).Status, TSaveStatus::Ok) << c.name;
    EXPECT_EQ(ReadBytes(Path("out.txt")), c.bytes) << c.name;
  }
}

TEST_F(FilesTest, SaveWritesLongLinesWhole) {
  // Longer than any internal slice or buffer, with a surrogate pair at every possible cut.
  std::u16string line;
  std::string utf8;
  // One round adds three UTF-16 units and five UTF-8 bytes. Neither number divides a power of two,
  // so repeated cuts at such a size drift through the pattern: blocks of 65536 units end 1, 2 and
  // 0 units into it, and the second cut splits the surrogate pair.
  while (line.size() < 3'000'000) {
    line += u"a\U0001F600";
    utf8 += "a\xF0\x9F\x98\x80";
  }
  EXPECT_EQ(SaveDocument(Path("long.txt"), Doc({line, u"z"}), {}).Status, TSaveStatus::Ok);
  EXPECT_TRUE(ReadBytes(Path("long.txt")) == utf8 + "\r\nz\r\n");
  const TLoadResult r = LoadDocument(Path("long.txt"));
  EXPECT_TRUE(r.Document.Lines == (std::vector<std::u16string>{line, u"z"}));
}

TEST_F(FilesTest, SaveReplacesAFileAndKeepsItsPermissions) {
  for (const mode_t mode : {0600, 0640, 0755, 0604}) {
    // The old text is longer than the new, so a save that overwrote without truncating would leave
    // a tail.
    WriteBytes(Path("kept.txt"), "old text that is longer than the new one");
    ASSERT_EQ(::chmod(Path("kept.txt").c_str(), mode), 0);
    EXPECT_EQ(SaveDocument(Path("kept.txt"), Doc({u"new"}), {}).Status, TSaveStatus::Ok);
    EXPECT_EQ(ReadBytes(Path("kept.txt")), "new\r\n");
    EXPECT_EQ(ModeOf(Path("kept.txt")), mode) << std::oct << mode;
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.txt"});
}

TEST_F(FilesTest, SaveThroughASymbolicLinkReplacesTheFileItNames) {
  fs::create_directory(Path("real"));
  WriteBytes(Path("real/target.txt"), "old");
  ASSERT_EQ(::chmod(Path("real/target.txt").c_str(), 0640), 0);
  fs::create_symlink("real/target.txt", Path("hop"));  // relative to the link's directory
  fs::create_symlink(Path("hop"), Path("link"));       // a chain, absolute
  // The save has to follow both links to the end and put the new contents there. Renaming onto the
  // link's own name would turn the link into a plain file and leave target.txt old, which the
  // checks below would show.
  EXPECT_EQ(SaveDocument(Path("link"), Doc({u"new"}), {}).Status, TSaveStatus::Ok);
  EXPECT_EQ(ReadBytes(Path("real/target.txt")), "new\r\n");
  EXPECT_EQ(ModeOf(Path("real/target.txt")), 0640u);
  EXPECT_TRUE(fs::is_symlink(Path("link")));
  EXPECT_EQ(fs::read_symlink(Path("link")), Path("hop"));
  EXPECT_EQ(fs::read_symlink(Path("hop")), "real/target.txt");
  EXPECT_EQ(Names(), (std::vector<std::string>{"hop", "link", "real"}));
  EXPECT_EQ(Names(Path("real")), std::vector<std::string>{"target.txt"});

  // A dangling link: the file it names is created.
  fs::create_symlink("made.txt", Path("dangling"));
  EXPECT_EQ(SaveDocument(Path("dangling"), Doc({u"x"}), {}).Status, TSaveStatus::Ok);
  EXPECT_EQ(ReadBytes(Path("made.txt")), "x\r\n");
  EXPECT_TRUE(fs::is_symlink(Path("dangling")));
}

TEST_F(FilesTest, SaveUnderARelativeNameUsesTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  WriteBytes("rel.txt", "old");
  fs::create_symlink("rel.txt", "rel-link");
  // These names have no directory part, so their parent is the empty path and has to mean the
  // current directory.
  const TSaveResult viaLink = SaveDocument("rel-link", Doc({u"linked"}), {});
  const TSaveResult direct = SaveDocument("other name.txt", Doc({u"direct"}), {});
  const TLoadResult loaded = LoadDocument("rel.txt");
  // The current directory belongs to the whole process, so it is put back before the results are
  // checked and before another test runs.
  fs::current_path(before);
  EXPECT_EQ(viaLink.Status, TSaveStatus::Ok);
  EXPECT_EQ(direct.Status, TSaveStatus::Ok);
  EXPECT_EQ(loaded.Document.Lines, std::vector<std::u16string>{u"linked"});
  EXPECT_EQ(ReadBytes(Path("other name.txt")), "direct\r\n");
  EXPECT_TRUE(fs::is_symlink(Path("rel-link")));
}

TEST_F(FilesTest, NamesWithSpacesAndGreekLettersLoadAndSave) {
  for (const std::string& leaf : {"my file.txt"s, "αρχείο κειμένου.txt"s, " leading space"s}) {
    const std::string name = Path(leaf);
    const TDocument doc = Doc({u"Καλημέρα", u"κόσμε"}, TEncoding::Windows1253);
    const TSaveResult saved = SaveDocument(name, doc, {});
    EXPECT_EQ(saved.Status, TSaveStatus::Ok);
    const TLoadResult loaded = LoadDocument(name);
    EXPECT_EQ(loaded.Status, TLoadStatus::Ok) << leaf;
    EXPECT_EQ(loaded.Document.Lines, doc.Lines) << leaf;
    EXPECT_EQ(loaded.Document.Format.Encoding, TEncoding::Windows1253) << leaf;
  }
}

TEST_F(FilesTest, SaveReportsATargetThatCannotBeCreated) {
  fs::create_directory(Path("folder"));
  WriteBytes(Path("plain"), "");
  // In order: a missing parent, an existing directory, a plain file used as a directory, a file
  // system that takes no new files even from root, and no name.
  for (const std::string& name : {Path("missing/out.txt"), Path("folder"), Path("plain/out.txt"),
                                  "/proc/zelt-out.txt"s, ""s}) {
    const TSaveResult r = SaveDocument(name, Doc({u"a"}), {});
    EXPECT_EQ(r.Status, TSaveStatus::CannotCreate);
  }
  // A loop of links leads to no file.
  fs::create_symlink("loop-b", Path("loop-a"));
  fs::create_symlink("loop-a", Path("loop-b"));
  EXPECT_EQ(SaveDocument(Path("loop-a"), Doc({u"a"}), {}).Status, TSaveStatus::CannotCreate);
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "loop-a", "loop-b", "plain"}));
  EXPECT_TRUE(fs::is_empty(Path("folder")));
}

TEST_F(FilesTest, SaveRespectsReadOnlyDirectoriesAndFiles) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes anywhere; /proc stands in for a read-only directory";
  fs::create_directory(Path("ro"));
  WriteBytes(Path("ro/kept.txt"), "old");
  WriteBytes(Path("locked.txt"), "old");
  fs::permissions(Path("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  // This file lies in a writable directory, where a rename could replace it whatever its own mode.
  // The save has to look at that mode itself and refuse.
  fs::permissions(Path("locked.txt"), fs::perms::owner_read);
  // A writable file in the read-only folder is written in place (save_target_test.cpp).
  for (const std::string& name : {Path("ro/new.txt"), Path("locked.txt")}) {
    const TSaveResult r = SaveDocument(name, Doc({u"a"}), {});
    EXPECT_EQ(r.Status, TSaveStatus::CannotCreate);
  }
  EXPECT_EQ(ReadBytes(Path("ro/kept.txt")), "old");
  EXPECT_EQ(ReadBytes(Path("locked.txt")), "old");
  EXPECT_EQ(Names(Path("ro")), std::vector<std::string>{"kept.txt"});
}

TEST_F(FilesTest, SaveOnAFullDiskKeepsEveryByteOfTheOldFile) {
  std::string old;
  // The pattern repeats after 251 bytes, a prime, so a block shifted by a power of two would not
  // match. At 50,000 bytes the old file is smaller than both limits below.
  for (int i = 0; i < 50'000; ++i) old += static_cast<char>(i * 7919 % 251);
  WriteBytes(Path("precious.txt"), old);
  // About 2.2 MB: the disk fills up in the first chunk written, or in a later one.
  const TDocument doc = Doc(std::vector<std::u16string>(60'000, u"a line to fill the disk with"));
  std::string bytes;
  ASSERT_EQ(EncodeDocument(doc, bytes), std::nullopt);
  const auto save = [&](bool asBytes) {
    return asBytes ? SaveBytes(Path("precious.txt"), bytes)
                   : SaveDocument(Path("precious.txt"), doc, {});
  };

  // 60,000 lines of 28 characters and a CR LF make 1,800,000 bytes, which passes both limits,
  // 65,536 and 1,572,864 bytes, so each of the four runs has to fail.
  for (const bool asBytes : {false, true})
    for (const rlim_t room : {rlim_t{64} << 10, rlim_t{1536} << 10}) {
      // A file-size limit stands in for a full disk; it is set in a child, so
      // the test runner itself keeps writing freely.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      // The child leaves through _exit: going on would run the rest of the test and the fixture's
      // cleanup a second time, on the directory the parent still uses. Its exit code carries the
      // TSaveStatus, and 100 marks a limit that could not be set.
      if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const rlimit limit{room, room};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
        ::_exit(static_cast<int>(save(asBytes).Status));
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // WEXITSTATUS has a meaning only after a normal exit; a child killed by SIGXFSZ would stop
      // the test here.
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(static_cast<TSaveStatus>(WEXITSTATUS(status)), TSaveStatus::CannotWrite) << room;
      EXPECT_TRUE(ReadBytes(Path("precious.txt")) == old) << room;
      EXPECT_EQ(Names(), std::vector<std::string>{"precious.txt"}) << room;
    }
  // Without the limit the same save succeeds.
  EXPECT_EQ(save(false).Status, TSaveStatus::Ok);
  EXPECT_EQ(save(true).Status, TSaveStatus::Ok);
  EXPECT_EQ(ReadBytes(Path("precious.txt")), bytes);
}

TEST_F(FilesTest, SaveOfTextWindows1253CannotStoreWritesNothing) {
  WriteBytes(Path("greek.txt"), "old");
  // Windows-1253 has no alpha with a breathing mark, as in the third line, and no Cyrillic, as in
  // the fourth. Line counts from zero and names the first line that fails, hence 2.
  const TDocument doc = Doc({u"α", u"β", u"ἀρχή", u"ё"}, TEncoding::Windows1253);
  const TSaveResult r = SaveDocument(Path("greek.txt"), doc, {});
  EXPECT_EQ(r.Status, TSaveStatus::Unencodable);
  EXPECT_EQ(r.Line, 2u);
  EXPECT_EQ(ReadBytes(Path("greek.txt")), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"greek.txt"});

  // Answered with Yes: the same lines as UTF-8.
  TDocument asUtf8 = doc;
  asUtf8.Format.Encoding = TEncoding::Utf8;
  EXPECT_EQ(SaveDocument(Path("greek.txt"), asUtf8, {}).Status, TSaveStatus::Ok);
  EXPECT_EQ(LoadDocument(Path("greek.txt")).Document.Lines, doc.Lines);
}

TEST_F(FilesTest, RandomBytesSurviveLoadAndSave) {
  std::mt19937 rng(7);
  // The sv suffix keeps what follows the NUL. These are the pieces of line ends, codes, a two-byte
  // Greek letter and the UTF-8 mark, which uniformly random bytes would seldom form.
  constexpr std::string_view kAlphabet = "a#\r\n\0\xCE\xB1\xEF\xBB\xBF\xFF"sv;
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<std::size_t> length(0, 64);
  const std::string name = Path("random.bin");
  for (int i = 0; i < 200; ++i) {
    std::string bytes;
    const std::size_t n = length(rng);
    for (std::size_t k = 0; k < n; ++k)
      bytes += i % 2 == 0 ? static_cast<char>(anyByte(rng)) : kAlphabet[pick(rng)];
    WriteBytes(name, bytes);
    const TLoadResult loaded = LoadDocument(name);
    ASSERT_EQ(loaded.Status, TLoadStatus::Ok);
    // Without code conversion a chance #aa comes back as it was. The third option stays at its
    // default, so an unended last line gains a line end, which the check below allows for: a, LF,
    // a becomes a, LF, a, LF.
    ASSERT_EQ(SaveDocument(name, loaded.Document, {false, false}).Status, TSaveStatus::Ok);
    const std::string lineEnd = loaded.Document.Format.LineEnd == TLineEnd::CrLf ? "\r\n" : "\n";
    ASSERT_EQ(ReadBytes(name), loaded.Document.LastLineEnded ? bytes : bytes + lineEnd) << i;
  }
}

}  // namespace
}  // namespace zelt
