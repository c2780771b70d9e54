#pragma once
// Runs a program with the given standard input and working directory and
// collects its exit status and output, through temporary files so that no
// pipe can fill up.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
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

}  // namespace zelt::testing
