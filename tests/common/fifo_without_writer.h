// A named pipe nobody writes to, for tests that opening a file never waits
// on one. Should a read wait all the same, a writer comes after a while and
// goes at once: the read ends with nothing, and Rescued() tells the test it
// waited. A fault then fails the test instead of hanging it, in a thread of
// its own, so it also serves window tests, which cannot fork.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace velmora::test {

class FifoWithoutWriter {
 public:
  explicit FifoWithoutWriter(std::string path, int seconds = 10) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    rescuer_ = std::thread([this, seconds] {
      std::unique_lock lock(mutex_);
      if (done_cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) return;
      // A reader waiting in open() counts as a reader: a writer that does
      // not block gets in, and its close ends the read.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return;
      rescued_ = true;
      ::close(fd);
    });
  }
  ~FifoWithoutWriter() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    rescuer_.join();
    ::unlink(path_.c_str());
  }
  FifoWithoutWriter(const FifoWithoutWriter&) = delete;
  FifoWithoutWriter& operator=(const FifoWithoutWriter&) = delete;

  bool made() const { return made_; }
  const std::string& path() const { return path_; }
  // A read waited on the pipe until the writer came.
  bool Rescued() const { return rescued_; }

 private:
  std::string path_;
  bool made_ = false;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::atomic<bool> rescued_{false};
  std::thread rescuer_;
};

}  // namespace velmora::test
