#pragma once
// Watching a child process: waiting on it without sleeping for a guessed
// time, and seeing which files it holds open.

#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace zelt::testing {

/// Waits until `ready()` or the process `pid` ends; false if it ended first.
/// The process is left to be reaped by the caller.
inline bool WaitUntil(pid_t pid, const std::function<bool()>& ready) {
  for (;;) {
    if (ready()) return true;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid == pid)
      return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

/// Whether process `pid` has a file open whose name starts with `prefix`.
inline bool HasOpen(pid_t pid, const std::string& prefix) {
  std::error_code ec;
  for (const auto& e :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::filesystem::path target = std::filesystem::read_symlink(e.path(), ec);
    if (!ec && target.string().starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace zelt::testing
