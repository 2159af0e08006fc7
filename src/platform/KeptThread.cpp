/*
 * Runs jobs handed over through a shared State, whose mutex guards the job and both flags. Start
 * fills the slot, RunJobs empties it, and Wait sleeps until busy is cleared.
 */
#include "platform/KeptThread.h"

#include <condition_variable>
#include <mutex>

namespace kestrin {

struct KeptThread::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::function<void()> job;
  bool busy = false, quit = false;
};

KeptThread::KeptThread() : state_(std::make_shared<State>()) {
  try {
    // The thread holds its own reference to the state, which therefore outlives the owner after
    // LeaveBehind.
    thread_ = std::thread([state = state_] { RunJobs(state); });
    threaded_ = true;
  } catch (...) {
  }
}

KeptThread::~KeptThread() {
  {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->quit = true;
  }
  state_->changed.notify_all();
  if (thread_.joinable()) thread_.join();
}

void KeptThread::Start(std::function<void()> job) {
  if (left_behind_) return;
  if (!threaded_) {
    job();
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->job = std::move(job);
    // Set before Start returns, so a Wait right after it cannot pass before the job has begun.
    state_->busy = true;
  }
  state_->changed.notify_all();
}

void KeptThread::Wait() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->changed.wait(lock, [this] { return !state_->busy; });
}

void KeptThread::LeaveBehind() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->quit = true;
  }
  state_->changed.notify_all();
  thread_.detach();
  threaded_ = false;
  left_behind_ = true;
}

void KeptThread::RunJobs(const std::shared_ptr<State>& state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  for (;;) {
    state->changed.wait(lock, [&] { return state->quit || state->job; });
    // Quitting ends the loop only with the slot empty; a job already handed over still runs.
    if (!state->job) return;
    std::function<void()> job = std::move(state->job);
    state->job = nullptr;
    lock.unlock();
    job();
    // Done before busy is cleared, so Wait returns only after the job's captures are gone.
    job = nullptr;  // what the job holds goes here, on this thread
    lock.lock();
    state->busy = state->job != nullptr;  // a job started meanwhile is next
    state->changed.notify_all();
  }
}

}  // namespace kestrin
