// Work handed to the user-interface thread by another thread: posted from
// any thread, run on the user-interface thread when it gets to it. The
// window's host wakes that thread on each post; headless hosts wait for one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace kestrin {

class PostQueue {
 public:
  // Any thread.
  void Post(std::function<void()> task) {
    std::function<void()> wake;
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      wake = wake_;
    }
    posted_.notify_all();
    if (wake) wake();
  }
  // Called after every post (from the posting thread), e.g. to post a
  // window message that makes the user-interface thread run the tasks.
  void SetWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
  }
  // The user-interface thread: runs every task posted so far, in order.
  // Returns how many ran.
  size_t RunPending() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
    return tasks.size();
  }
  // Waits until a task is posted or the time is up, then runs what was
  // posted. False when the time ran out with nothing posted.
  bool WaitAndRun(std::chrono::milliseconds limit) {
    {
      std::unique_lock lock(mutex_);
      if (!posted_.wait_for(lock, limit, [this] { return !tasks_.empty(); })) return false;
    }
    RunPending();
    return true;
  }
  // Drops what was posted and not yet run.
  void Clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
  std::function<void()> wake_;
};

}  // namespace kestrin
