#include "platform/CallThread_win32.h"

#include <algorithm>
#include <mutex>

namespace kestrin {

namespace {

// How long an interrupted call is given to return before it is left behind.
constexpr DWORD kGraceMs = 250;

DWORD Milliseconds(std::chrono::steady_clock::duration d) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  return ms <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(ms, 0x7fffffff));
}

}  // namespace

struct CallThread::Shared {
  HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE cancel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::mutex mutex;
  std::exception_ptr error;
  bool busy = false;       // a call runs on the thread
  bool abandoned = false;  // the owner went on without the running call
  Outcome given_up = Outcome::kTimedOut;

  ~Shared() {
    for (HANDLE event : {done, cancel}) {
      if (event) CloseHandle(event);
    }
  }
};

CallThread::CallThread() : shared_(std::make_shared<Shared>()) {
  usable_ = shared_->done && shared_->cancel && thread_.threaded();
}

// An idle thread ends at once; one that was left behind ends by itself.
CallThread::~CallThread() = default;

void CallThread::Cancel() {
  SetEvent(shared_->cancel);
}

bool CallThread::Cancelled() const {
  return WaitForSingleObject(shared_->cancel, 0) == WAIT_OBJECT_0;
}

bool CallThread::Usable() const {
  std::lock_guard lock(shared_->mutex);
  return usable_ && !shared_->abandoned && !Cancelled();
}

void CallThread::Start(std::function<void()> call) {
  // The call and what it holds go on the thread; the shared state lives as
  // long as the call, even one left behind.
  thread_.Start([shared = shared_, call = std::move(call)]() mutable {
    std::exception_ptr error;
    try {
      if (call) call();
    } catch (...) {
      error = std::current_exception();
    }
    call = nullptr;
    std::lock_guard lock(shared->mutex);
    shared->busy = false;
    if (shared->abandoned) return;
    shared->error = error;
    SetEvent(shared->done);
  });
}

CallThread::Outcome CallThread::Wait(std::chrono::milliseconds limit,
                                     const std::function<bool()>& pump, const Progress* progress) {
  const auto started = std::chrono::steady_clock::now();
  // The limit counts from the call's start or its last note of progress.
  const auto deadline = [&] {
    auto from = started;
    if (progress) {
      const auto noted =
          std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(*progress));
      from = std::max(from, noted);
    }
    return from + limit;
  };
  const HANDLE waits[2] = {shared_->done, shared_->cancel};
  for (;;) {
    const DWORD left = Milliseconds(deadline() - std::chrono::steady_clock::now());
    const DWORD woke = pump ? MsgWaitForMultipleObjects(2, waits, FALSE, left, QS_ALLINPUT)
                            : WaitForMultipleObjects(2, waits, FALSE, left);
    if (woke == WAIT_OBJECT_0) return Outcome::kDone;
    if (woke == WAIT_OBJECT_0 + 1) return Outcome::kCancelled;
    if (woke == WAIT_OBJECT_0 + 2) {
      if (pump()) continue;
      Cancel();
      return Outcome::kCancelled;
    }
    // The time is up, unless the call noted progress meanwhile.
    if (woke == WAIT_TIMEOUT && deadline() > std::chrono::steady_clock::now()) continue;
    return Outcome::kTimedOut;
  }
}

CallThread::Outcome CallThread::Stop(Outcome outcome, const std::function<void()>& interrupt) {
  if (interrupt) interrupt();
  if (WaitForSingleObject(shared_->done, kGraceMs) == WAIT_OBJECT_0) {
    std::lock_guard lock(shared_->mutex);
    shared_->error = nullptr;  // the interrupted call's failure is the outcome
    return outcome;
  }
  std::lock_guard lock(shared_->mutex);
  if (shared_->busy) {
    // Left behind: the thread ends when the call returns.
    shared_->abandoned = true;
    shared_->given_up = outcome;
    thread_.LeaveBehind();
  }
  return outcome;
}

CallThread::Outcome CallThread::Run(std::function<void()> call, std::chrono::milliseconds limit,
                                    const std::function<void()>& interrupt,
                                    const std::function<bool()>& pump, const Progress* progress) {
  {
    std::lock_guard lock(shared_->mutex);
    if (!usable_ || shared_->abandoned) return shared_->given_up;
    if (Cancelled()) return Outcome::kCancelled;
    ResetEvent(shared_->done);  // nothing is left over from an earlier call
    shared_->error = nullptr;
    shared_->busy = true;
  }
  Start(std::move(call));
  const Outcome outcome = Wait(limit, pump, progress);
  if (outcome != Outcome::kDone) return Stop(outcome, interrupt);
  std::exception_ptr error;
  {
    std::lock_guard lock(shared_->mutex);
    error = shared_->error;
    shared_->error = nullptr;
  }
  if (error) std::rethrow_exception(error);
  return Outcome::kDone;
}

}  // namespace kestrin
