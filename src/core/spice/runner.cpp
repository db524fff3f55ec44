// ngspice as a child process (see runner.h).
#include "spice/runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

extern char** environ;

namespace velmora::spice {
namespace {

// Both ends closed on exec; the child's end is put in place by the spawn.
struct Pipe {
  // -1 marks an end that is not open. Close() resets to it, so the destructor cannot close a
  // descriptor number the process has since reused.
  int fd[2] = {-1, -1};
  bool Open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
  void Close(int k) {
    if (fd[k] >= 0) ::close(fd[k]);
    fd[k] = -1;
  }
  ~Pipe() {
    Close(0);
    Close(1);
  }
};

// Whole seconds as they are, else one decimal with a comma.
std::string Seconds(int ms) {
  // 60000 gives "60"; 1500 gives (1500 + 50) / 100 = 15 tenths, so "1,5"; 1960 rounds up to 20
  // tenths, "2,0".
  if (ms % 1000 == 0) return std::to_string(ms / 1000);
  const int tenths = (ms + 50) / 100;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

}  // namespace

SpiceRun RunSpice(const std::string& netlistPath, const SpiceRunOptions& options) {
  SpiceRun run;
  Pipe out, err;
  // The run still has its initial end, NotStarted; the Pipe destructors close whatever was opened.
  if (!out.Open() || !err.Open()) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With an empty standard input the child reads end of file at once instead of taking the
  // parent's input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copies made by dup2 do not inherit close-on-exec, so 1 and 2 survive the exec while the
  // pipes' own descriptors vanish from the child.
  posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
  std::vector<std::string> args = {options.program, "-n", "-b", netlistPath};
  std::vector<char*> argv;
  // argv only points into the strings of `args`, which must stay alive and unchanged until the
  // spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, options.program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself; errno is not the place to look.
  if (spawned != 0) {
    run.end = spawned == ENOENT ? SpiceEnd::NotFound : SpiceEnd::NotStarted;
    return run;
  }
  // The parent must drop its write ends, or the reads below would never see end of file and `open`
  // would never reach 0.
  out.Close(1);
  err.Close(1);

  OutputCollector collected(options.outputCap);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
  pollfd fds[2] = {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}};
  bool stop = false;
  // Counts the streams not yet at end of file. Leaving the loop with 0 is the normal end; anything
  // else means the run was cut short.
  int open = 2;
  while (open > 0 && !stop) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.end = SpiceEnd::TimedOut;
      break;
    }
    if (options.cancel && options.cancel->load()) {
      run.end = SpiceEnd::Cancelled;
      break;
    }
    // Short waits, so that a cancellation is seen soon.
    const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 100)));
    // After an interrupted poll `ready` is -1, so the loop below is skipped and the deadline and
    // cancellation are looked at again.
    if (ready < 0 && errno != EINTR) break;
    for (int k = 0; k < 2 && ready > 0; ++k) {
      // A closed pipe may report POLLHUP without POLLIN, and only a read then shows the end of
      // file.
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[1 << 16];
      const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // poll ignores negative descriptors, so a finished stream no longer wakes it. The Pipe
        // still owns the real descriptor and closes it.
        fds[k].fd = -1;
        --open;
        continue;
      }
      const std::string_view chunk(buf, static_cast<size_t>(n));
      if (k == 0) {
        collected.Add(chunk);
        if (options.progress) options.progress(collected.sweepsSeen());
        if (collected.overflow()) {
          run.end = SpiceEnd::Flooded;
          stop = true;
        }
      } else if (run.errors.size() < kKeptErrorBytes) {
        // Bytes past the limit are still read and then dropped: a full pipe would block ngspice.
        run.errors.append(chunk.substr(0, kKeptErrorBytes - run.errors.size()));
      }
    }
  }
  const bool stopped = open > 0;
  if (stopped) ::kill(pid, SIGKILL);
  int status = 0;
  // Reaps the child after a kill as well, so no zombie is left; a signal to the parent only
  // repeats the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.cap = options.outputCap;
  if (stopped) {
    // No reason was recorded, so the loop ended on a poll or read failure. This return leaves
    // `lines` empty, but `errors` keeps what had arrived.
    if (run.end == SpiceEnd::NotStarted) run.end = SpiceEnd::Failed;
    return run;
  }
  collected.Finish();
  run.lines = collected.lines();
  if (WIFSIGNALED(status)) {
    run.end = SpiceEnd::Crashed;
    run.signal = WTERMSIG(status);
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    run.end = SpiceEnd::Failed;
    run.code = WEXITSTATUS(status);
  } else {
    run.end = SpiceEnd::Finished;
  }
  return run;
}

std::string SpiceFailureText(const SpiceRun& run, int timeoutMs) {
  const std::string notes = EscapedExcerpt(run.errors);
  // Only the Crashed and Failed texts quote these notes; the other ends explain themselves.
  const std::string said = notes.empty() ? "" : "\nСообщения ngspice:\n" + notes;
  switch (run.end) {
    case SpiceEnd::Finished: return {};
    case SpiceEnd::NotFound:
      return "Программа моделирования ngspice не найдена. Установите пакет Debian «ngspice» "
             "(sudo apt-get install ngspice) и повторите команду.";
    case SpiceEnd::NotStarted: return "Не удалось запустить ngspice.";
    case SpiceEnd::TimedOut:
      return "ngspice не завершил моделирование за " + Seconds(timeoutMs) +
             " с и остановлен. Схема могла оказаться для него неразрешимой; проверьте данные расчёта.";
    case SpiceEnd::Flooded:
      // Shifting by 20 turns bytes into whole megabytes: the default cap of 4 << 20 prints as 4.
      return "ngspice выдал больше " + std::to_string(run.cap >> 20) +
             " МБ результатов, чем бывает у этой схемы; моделирование остановлено.";
    case SpiceEnd::Crashed: return "ngspice аварийно завершился: " + SignalText(run.signal) + "." + said;
    case SpiceEnd::Failed: return "ngspice завершился с ошибкой (код " + std::to_string(run.code) + ")." + said;
    case SpiceEnd::Cancelled: return "Моделирование прервано.";
  }
  return {};
}

}  // namespace velmora::spice
