// A pool of threads started once for a whole generation, each pass handing
// them its work: a hundred passes of a few milliseconds each would spend
// much of their time starting and ending threads.
#pragma once

#include <vector>

#include "generate/engine.h"

#if GENERATE_HAS_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace generation {

// The threads, and the task of the round they run.
class SharePool {
 public:
  // A task: the share of participant k, 0 the calling thread.
  using Task = void (*)(void* context, unsigned participant);

  // Starts participants - 1 threads beside the caller.
  explicit SharePool(unsigned participants);
  ~SharePool();
  SharePool(const SharePool&) = delete;
  SharePool& operator=(const SharePool&) = delete;

  // Runs task for every participant, 0 on the calling thread, and returns
  // when all are done.
  void run(Task task, void* context);

  unsigned participants() const {
    return participants_;
  }

 private:
  void serve(unsigned participant);

  unsigned participants_;
#if GENERATE_HAS_THREADS
  Task task_ = nullptr;
  void* context_ = nullptr;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  unsigned long long round_ = 0;
  unsigned running_ = 0;
  bool stopping_ = false;
#endif
};

}  // namespace generation
