#pragma once
// Runs a program with the given standard input and working directory and
// collects its exit status and output, through temporary files so that no
// pipe can fill up.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zelt::testing {

struct TProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// An environment variable for the child: its value, or nothing to unset it.
using TEnvSetting = std::pair<std::string, std::optional<std::string>>;

/// `fileSizeLimit`, when given, is set as the child's RLIMIT_FSIZE (with
/// SIGXFSZ ignored, so a write past it fails as on a full disk). `stdoutFile`,
/// when given, takes standard output instead (such as /dev/full); `out` is
/// then empty. `env` changes the child's environment.
inline TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& input, const std::filesystem::path& cwd,
                                 std::optional<rlim_t> fileSizeLimit = std::nullopt,
                                 const char* stdoutFile = nullptr,
                                 const std::vector<TEnvSetting>& env = {}) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zelt-proc-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto inPath = dir / "in", outPath = dir / "out", errPath = dir / "err";
  std::ofstream(inPath, std::ios::binary) << input;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out =
        ::open(stdoutFile ? stdoutFile : outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0 || ::chdir(cwd.c_str()) != 0)
      ::_exit(127);
    if (fileSizeLimit) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*fileSizeLimit, *fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    for (const auto& [name, value] : env)
      if (value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str()))
        ::_exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  TProcessResult r;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    r.exitCode = WEXITSTATUS(status);
  r.out = Slurp(outPath);
  r.err = Slurp(errPath);
  std::filesystem::remove_all(dir);
  return r;
}

/// How RunPiped runs a program.
struct TPipedRun {
  std::optional<std::string> Stdin;  ///< fed through a pipe; nothing: /dev/null
  std::optional<uid_t> User;         ///< run as this user and its group (needs root)
  std::vector<TEnvSetting> Env;
  std::optional<rlim_t> MemoryLimit;  ///< the child's RLIMIT_AS, in bytes
  int TimeoutMs = 30'000;             ///< then the child is killed: a hang is a failure, not a wait
};

/// Runs `program` in `cwd` with its standard input, output and error all
/// pipes, as in a shell pipeline: input written, output read as it runs.
inline TProcessResult RunPiped(const std::string& program, const std::vector<std::string>& args,
                               const std::filesystem::path& cwd, const TPipedRun& how) {
  ::signal(SIGPIPE, SIG_IGN);  // a child that stops reading fails the feeder's write instead
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
    return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    const int input = how.Stdin ? in[0] : ::open("/dev/null", O_RDONLY);
    if (::dup2(input, 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0 ||
        ::chdir(cwd.c_str()) != 0)
      ::_exit(127);
    if (how.User &&
        (::setgroups(0, nullptr) != 0 || ::setgid(*how.User) != 0 || ::setuid(*how.User) != 0))
      ::_exit(127);
    for (const auto& [name, value] : how.Env)
      if (value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str()))
        ::_exit(127);
    if (how.MemoryLimit) {
      const rlimit limit{*how.MemoryLimit, *how.MemoryLimit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  std::thread feeder([fd = in[1], &how] {
    if (how.Stdin) {
      std::string_view rest = *how.Stdin;
      while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
    }
    ::close(fd);
  });
  TProcessResult r;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&r.out, &r.err};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(how.TimeoutMs);
  for (int open = 2; open > 0;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const int ready = ::poll(fds, 2, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready == 0) {
      ::kill(pid, SIGKILL);
      r.err += "[killed: no end after " + std::to_string(how.TimeoutMs) + " ms]";
      for (pollfd& p : fds)
        if (p.fd >= 0) ::close(std::exchange(p.fd, -1));
      break;
    }
    if (ready < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  feeder.join();
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    r.exitCode = WEXITSTATUS(status);
  return r;
}

}  // namespace zelt::testing
