// How saving treats each kind of target, through SaveFile and SaveBytes on
// the real file system.
#include "files/save_target.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_dir.h"
#include "common/wait_until.h"
#include "files/load_save.h"

namespace zelt {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using FilesTest = testing::TempDirTest;
using testing::HasOpen;
using testing::ReadBytes;
using testing::WaitUntil;
using testing::WriteBytes;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

TDocument Doc(std::vector<std::u16string> lines, TEncoding encoding = TEncoding::Utf8) {
  TDocument d;
  d.Lines = std::move(lines);
  d.Format.Encoding = encoding;
  d.Format.LineEnd = TLineEnd::Lf;
  return d;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// Reads a pipe to its end on another thread, as the program at its other end would.
class TPipeReader {
 public:
  explicit TPipeReader(std::string path)
      : thread_([this, path = std::move(path)] {
          const int fd = ::open(path.c_str(), O_RDONLY);
          char buffer[4096];
          for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes_.append(buffer, static_cast<std::size_t>(n));
          if (fd >= 0) ::close(fd);
        }) {}
  std::string Bytes() {
    thread_.join();
    return bytes_;
  }

 private:
  std::string bytes_;
  std::thread thread_;
};

// Runs `body` in a child process: as root, as the user nobody (with the given
// extra groups); otherwise as the user running the tests. True when `body`
// returned true.
bool AsOrdinaryUser(const std::function<bool()>& body, std::vector<gid_t> groups = {}) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(groups.size(), groups.data()) != 0 ||
                             ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
      ::_exit(100);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// --- Pipes, devices and what is refused --------------------------------------------------

TEST_F(FilesTest, APipeIsWrittenDirectly) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TPipeReader reader(fifo);
  EXPECT_EQ(SaveDocument(fifo, Doc({u"α", u"b"}), {}).Status, TSaveStatus::Ok);
  EXPECT_EQ(reader.Bytes(), "\xCE\xB1\nb\n");
  EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
  EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});

  // A text the encoding cannot hold sends nothing: the reader sees only the end.
  TPipeReader second(fifo);
  const TSaveResult r = SaveDocument(fifo, Doc({u"a", u"ё"}, TEncoding::Windows1253), {});
  EXPECT_EQ(r.Status, TSaveStatus::Unencodable);
  EXPECT_EQ(r.Line, 1u);
  EXPECT_EQ(second.Bytes(), "");
  EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
}

TEST_F(FilesTest, ACharacterDeviceIsWrittenNotReplaced) {
  std::string device = "/dev/null";
  if (::geteuid() == 0) {
    // A private node, so that a fault cannot harm the system's own.
    device = Path("null");
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  }
  const struct stat before = StatOf(device);
  EXPECT_EQ(SaveBytes(device, "text\n").Status, TSaveStatus::Ok);
  EXPECT_EQ(SaveDocument(device, Doc({u"α"}), {}).Status, TSaveStatus::Ok);
  const struct stat after = StatOf(device);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_rdev, ::makedev(1, 3));
  if (::geteuid() == 0) {
    EXPECT_EQ(Names(), std::vector<std::string>{"null"});
  }
}

TEST_F(FilesTest, ADirectoryOrASocketIsRefusedWithItsCause) {
  fs::create_directory(Path("folder"));
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket");
  ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
  socketPath.copy(addr.sun_path, socketPath.size());
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  ::close(s);
  WriteBytes(Path("plain"), "");
  struct Case {
    std::string name;
    int error;
  };
  const Case cases[] = {
      {Path("folder"), EISDIR},
      {Path("socket"), ENXIO},
      {Path("missing/out.txt"), ENOENT},
      {Path("plain/out.txt"), ENOTDIR},
      {"", ENOENT},
  };
  for (const Case& c : cases) {
    const TSaveResult r = SaveBytes(c.name, "x");
    EXPECT_EQ(r.Status, TSaveStatus::CannotCreate) << c.name;
    EXPECT_EQ(r.Error, c.error) << c.name << ": " << std::strerror(r.Error);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "plain", "socket"}));
  EXPECT_TRUE(fs::is_empty(Path("folder")));
}

// --- Nothing left behind -----------------------------------------------------------------

// A save ended by a signal while it writes leaves the old file and nothing
// else, with temporary files unnamed or named (as where the file system has
// no unnamed ones), and for a file written in place.
TEST_F(FilesTest, ASaveEndedByASignalLeavesTheOldFileAlone) {
  const std::string big(48 << 20, 'x');
  const std::string old = "old contents\n";
  const std::string target = Path("target.txt");
  enum class TKind { Unnamed, Named, InPlace };
  for (const TKind kind : {TKind::Unnamed, TKind::Named, TKind::InPlace})
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
      WriteBytes(target, old);
      if (kind == TKind::InPlace) fs::create_hard_link(target, Path("link.txt"));
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        AllowUnnamedTempFiles(kind != TKind::Named);
        ::_exit(static_cast<int>(SaveBytes(target, big).Status));
      }
      // Caught while the new contents are being written.
      const bool caught = WaitUntil(child, [&] {
        if (kind != TKind::InPlace)
          return HasOpen(child, dir_.string() + "/.zelt-") || HasOpen(child, dir_.string() + "/#");
        std::error_code ec;
        return fs::file_size(target, ec) > old.size();
      });
      EXPECT_TRUE(caught) << "the save ended before the signal, kind " << static_cast<int>(kind);
      ::kill(child, sig);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
      EXPECT_EQ(ReadBytes(target), old) << strsignal(sig) << ", kind " << static_cast<int>(kind);
      const std::vector<std::string> expected =
          kind == TKind::InPlace ? std::vector<std::string>{"link.txt", "target.txt"}
                                 : std::vector<std::string>{"target.txt"};
      EXPECT_EQ(Names(), expected) << strsignal(sig) << ", kind " << static_cast<int>(kind);
      fs::remove(Path("link.txt"));
    }
}

TEST_F(FilesTest, NamedTemporaryFilesWorkAsUnnamedOnes) {
  AllowUnnamedTempFiles(false);
  WriteBytes(Path("a.txt"), "old");
  ASSERT_EQ(::chmod(Path("a.txt").c_str(), 0640), 0);
  const TSaveResult replaced = SaveBytes(Path("a.txt"), "new");
  const TSaveResult created = SaveBytes(Path("b.txt"), "made");
  AllowUnnamedTempFiles(true);
  EXPECT_EQ(replaced.Status, TSaveStatus::Ok);
  EXPECT_EQ(created.Status, TSaveStatus::Ok);
  EXPECT_EQ(ReadBytes(Path("a.txt")), "new");
  EXPECT_EQ(StatOf(Path("a.txt")).st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(Path("b.txt")), "made");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// --- What a file keeps -------------------------------------------------------------------

TEST_F(FilesTest, AReplacedFileKeepsItsAttributesAndAcl) {
  const std::string name = Path("acl.txt");
  WriteBytes(name, "old");
  // An access ACL in the kernel's form: the owner rw, user 12345 r, the group
  // r, mask r, others nothing.
  const auto entry = [](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    std::string e(8, '\0');
    std::memcpy(e.data(), &tag, 2);
    std::memcpy(e.data() + 2, &perm, 2);
    std::memcpy(e.data() + 4, &id, 4);
    return e;
  };
  const std::string acl = "\x02\0\0\0"s + entry(0x01, 6, ~0u) + entry(0x02, 4, 12345) +
                          entry(0x04, 4, ~0u) + entry(0x10, 4, ~0u) + entry(0x20, 0, ~0u);
  if (::setxattr(name.c_str(), "user.zelt", "kept", 4, 0) != 0 ||
      ::setxattr(name.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "no extended attributes or ACLs here: " << std::strerror(errno);
  const ino_t inode = StatOf(name).st_ino;

  EXPECT_EQ(SaveDocument(name, Doc({u"new"}), {}).Status, TSaveStatus::Ok);
  EXPECT_EQ(ReadBytes(name), "new\n");
  EXPECT_NE(StatOf(name).st_ino, inode);  // replaced, not written in place
  const auto get = [&](const char* key) {
    std::string value(256, '\0');
    const ssize_t n = ::getxattr(name.c_str(), key, value.data(), value.size());
    value.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return value;
  };
  EXPECT_EQ(get("user.zelt"), "kept");
  EXPECT_EQ(get("system.posix_acl_access"), acl);
  EXPECT_EQ(StatOf(name).st_mode & 07777, 0640u);
}

TEST_F(FilesTest, AReplacedFileKeepsItsGroupWhenItsOwnerCannotBeKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another owner, which root makes";
  constexpr gid_t kGroup = 4242;  // one the saving user belongs to
  fs::permissions(dir_, fs::perms::all);
  const std::string name = Path("shared.txt");
  WriteBytes(name, "old");
  ASSERT_EQ(::chown(name.c_str(), 0, kGroup), 0);
  ASSERT_EQ(::chmod(name.c_str(), 0664), 0);
  EXPECT_TRUE(
      AsOrdinaryUser([&] { return SaveBytes(name, "new").Status == TSaveStatus::Ok; }, {kGroup}));
  const struct stat st = StatOf(name);
  EXPECT_EQ(ReadBytes(name), "new");
  EXPECT_EQ(st.st_uid, kNobody);  // an ordinary user cannot give the file away
  EXPECT_EQ(st.st_gid, kGroup);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(FilesTest, AFileWithHardLinksIsWrittenInPlace) {
  const std::string name = Path("a.txt");
  std::string old;
  for (int i = 0; i < 40'000; ++i) old += static_cast<char>('a' + i % 26);
  const auto reset = [&] {
    WriteBytes(name, old);
    fs::remove(Path("b.txt"));
    fs::create_hard_link(name, Path("b.txt"));
  };
  reset();
  const ino_t inode = StatOf(name).st_ino;
  EXPECT_EQ(SaveDocument(name, Doc({u"new"}), {}).Status, TSaveStatus::Ok);
  EXPECT_EQ(ReadBytes(name), "new\n");
  EXPECT_EQ(ReadBytes(Path("b.txt")), "new\n");
  EXPECT_EQ(StatOf(name).st_ino, inode);
  EXPECT_EQ(StatOf(name).st_nlink, 2u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));

  // A text the encoding cannot hold leaves it untouched.
  reset();
  EXPECT_EQ(SaveDocument(name, Doc({u"ё"}, TEncoding::Windows1253), {}).Status,
            TSaveStatus::Unencodable);
  EXPECT_TRUE(ReadBytes(name) == old);

  // A disk that fills up half-way: the old contents are written back.
  reset();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    const rlimit limit{64 << 10, 64 << 10};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
    const TSaveResult r = SaveBytes(name, std::string(1 << 20, 'n'));
    ::_exit(r.Status == TSaveStatus::CannotWrite && r.Error == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(ReadBytes(name) == old);
  EXPECT_EQ(StatOf(name).st_ino, inode);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A file that may be written in a folder that takes no new file, or where
// another user's file may not be renamed over, is written in place; the copy
// of its old contents goes to $TMPDIR when its own folder takes none.
TEST_F(FilesTest, AWritableFileInAClosedFolderIsWrittenInPlace) {
  fs::permissions(dir_, fs::perms::all);
  fs::create_directory(Path("ro"));
  fs::create_directory(Path("tmp"));
  fs::permissions(Path("tmp"), fs::perms::all);
  WriteBytes(Path("ro/kept.txt"), "old");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(Path("ro").c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chown(Path("ro/kept.txt").c_str(), kNobody, kNoGroup), 0);
  }
  fs::permissions(Path("ro"), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const ino_t inode = StatOf(Path("ro/kept.txt")).st_ino;
  EXPECT_TRUE(AsOrdinaryUser([&] {
    ::setenv("TMPDIR", Path("tmp").c_str(), 1);
    return SaveBytes(Path("ro/kept.txt"), "new text").Status == TSaveStatus::Ok &&
           SaveBytes(Path("ro/new.txt"), "x").Status == TSaveStatus::CannotCreate;
  }));
  EXPECT_EQ(ReadBytes(Path("ro/kept.txt")), "new text");
  EXPECT_EQ(StatOf(Path("ro/kept.txt")).st_ino, inode);
  EXPECT_EQ(Names(Path("ro")), std::vector<std::string>{"kept.txt"});
  EXPECT_TRUE(fs::is_empty(Path("tmp")));

  if (::geteuid() != 0) return;  // only root can make another user's file for the rest
  fs::create_directory(Path("sticky"));
  fs::permissions(Path("sticky"), fs::perms::all | fs::perms::sticky_bit);
  WriteBytes(Path("sticky/theirs.txt"), "old");
  ASSERT_EQ(::chmod(Path("sticky/theirs.txt").c_str(), 0666), 0);
  EXPECT_TRUE(AsOrdinaryUser(
      [&] { return SaveBytes(Path("sticky/theirs.txt"), "new").Status == TSaveStatus::Ok; }));
  EXPECT_EQ(ReadBytes(Path("sticky/theirs.txt")), "new");
  EXPECT_EQ(StatOf(Path("sticky/theirs.txt")).st_uid, 0u);
  EXPECT_EQ(Names(Path("sticky")), std::vector<std::string>{"theirs.txt"});
}

}  // namespace
}  // namespace zelt
