// Blocking system calls with a bound on the wait, whatever the call does
// with its own time-outs: each call runs on a thread of this object's while
// the caller waits for it at most a limit. When the limit passes, or another
// thread cancels, the caller first ends the call the documented way (the
// `interrupt` it gave, e.g. closing the call's handle) and gives it a moment
// to return; a call that still does not return is left to finish on its
// thread, and the caller goes on at once. From then on every call fails at
// once.
//
// A call must therefore touch only what it shares with its owner through a
// shared_ptr it holds itself, never the caller's stack.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

#include "platform/KeptThread.h"

namespace kestrin {

class CallThread {
 public:
  enum class Outcome {
    kDone,       // the call returned in time (whatever it returned)
    kTimedOut,   // the limit passed
    kCancelled,  // Cancel() was called
  };

  CallThread();
  // Ends the thread; one still inside a call is left to end by itself.
  ~CallThread();
  CallThread(const CallThread&) = delete;
  CallThread& operator=(const CallThread&) = delete;

  // When a call notes its progress (the steady clock's count, stored as it
  // gets on), the limit counts from the last note rather than its start.
  using Progress = std::atomic<std::chrono::steady_clock::rep>;
  static void Note(Progress& progress) {
    progress = std::chrono::steady_clock::now().time_since_epoch().count();
  }

  // Runs `call` on the thread and waits for it at most `limit` (from its
  // start, or from the last note in `progress`). While it waits, `pump` runs
  // whenever window messages wait for this thread; when it returns false
  // the call is cancelled. An exception the call throws is thrown here.
  // After a time-out or a cancel, `interrupt` runs on this thread.
  Outcome Run(std::function<void()> call, std::chrono::milliseconds limit,
              const std::function<void()>& interrupt = {}, const std::function<bool()>& pump = {},
              const Progress* progress = nullptr);
  // Whether calls can still be run (none was cancelled or left behind).
  bool Usable() const;

  // Any thread: the call being waited for is cancelled, and every later one.
  void Cancel();
  bool Cancelled() const;

 private:
  // The steps of Run: the call started on the thread; waited for (done,
  // cancelled or timed out); a call not done interrupted, given a moment,
  // and left behind when it still runs.
  void Start(std::function<void()> call);
  Outcome Wait(std::chrono::milliseconds limit, const std::function<bool()>& pump,
               const Progress* progress);
  Outcome Stop(Outcome outcome, const std::function<void()>& interrupt);

  struct Shared;
  std::shared_ptr<Shared> shared_;
  KeptThread thread_;  // left behind with a call that does not return
  bool usable_ = false;
};

}  // namespace kestrin
