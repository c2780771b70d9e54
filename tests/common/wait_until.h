#pragma once
// Waiting on a child process without sleeping for a guessed time.

#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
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

}  // namespace zelt::testing
