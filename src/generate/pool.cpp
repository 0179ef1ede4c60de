// The pool of threads that share the passes of a generation.
#include "generate/pool.h"

namespace generation {

SharePool::SharePool(unsigned participants) : participants_(participants == 0 ? 1 : participants) {
#if GENERATE_HAS_THREADS
  for (unsigned k = 1; k < participants_; k++)
    threads_.emplace_back(&SharePool::serve, this, k);
#endif
}

SharePool::~SharePool() {
#if GENERATE_HAS_THREADS
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& thread : threads_)
    thread.join();
#endif
}

// Hands the task to the threads, runs the caller's share, and waits for
// theirs; without threads, runs every share here, one after another.
void SharePool::run(Task task, void* context) {
#if GENERATE_HAS_THREADS
  if (!threads_.empty()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      task_ = task;
      context_ = context;
      running_ = static_cast<unsigned>(threads_.size());
      round_++;
    }
    started_.notify_all();
  }
  task(context, 0);
  if (!threads_.empty()) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return running_ == 0; });
  }
#else
  for (unsigned k = 0; k < participants_; k++)
    task(context, k);
#endif
}

// The loop of one thread: waits for a round, runs its share, says so.
void SharePool::serve(unsigned participant) {
#if GENERATE_HAS_THREADS
  unsigned long long done = 0;
  for (;;) {
    Task task = nullptr;
    void* context = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || round_ != done; });
      if (stopping_)
        return;
      done = round_;
      task = task_;
      context = context_;
    }
    task(context, participant);
    bool last = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      last = --running_ == 0;
    }
    if (last)
      finished_.notify_one();
  }
#else
  (void)participant;
#endif
}

}  // namespace generation
