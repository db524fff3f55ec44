// Runs a program as a child process the way a shell would, with its
// standard output captured, sent to a given file (/dev/full) or closed, and
// its standard error captured; a run still going at the deadline is killed,
// so a program that hangs fails the test instead of stopping the suite.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace velmora::test {

struct ProgramRun {
  bool exited = false;   // ended by itself with `code`
  int code = -1;
  int signal = 0;        // the signal that ended it, when not by our kill
  bool killed = false;   // still running at the deadline: killed by the test
  std::string out, err;  // what it wrote (out: only when captured)
};

struct ProgramSetup {
  enum class Out { Capture, ToFile, Closed } stdoutTo = Out::Capture;
  std::string stdoutFile;         // for ToFile, e.g. "/dev/full"
  std::vector<std::string> env;   // "NAME=value" to set, "-NAME" to unset
  int seconds = 30;
};

inline ProgramRun RunProgram(const std::vector<std::string>& argv, const ProgramSetup& setup = {}) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    if (setup.stdoutTo == ProgramSetup::Out::Capture) ::dup2(out[1], 1);
    if (setup.stdoutTo == ProgramSetup::Out::ToFile) ::dup2(::open(setup.stdoutFile.c_str(), O_WRONLY), 1);
    if (setup.stdoutTo == ProgramSetup::Out::Closed) ::close(1);
    ::dup2(err[1], 2);
    for (const std::string& e : setup.env) {
      if (e.starts_with("-")) {
        ::unsetenv(e.c_str() + 1);
      } else {
        const size_t eq = e.find('=');
        ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
      }
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ProgramRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(setup.seconds);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[1 << 16];
      const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[k]->append(buf, static_cast<size_t>(n));
      } else {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      run.killed = true;
      break;
    }
    ::usleep(10000);
  }
  for (const pollfd& p : fds)
    if (p.fd >= 0) ::close(p.fd);
  if (run.killed) return run;
  run.exited = WIFEXITED(status);
  if (run.exited) run.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace velmora::test
