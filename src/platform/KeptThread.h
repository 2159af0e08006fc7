// A thread kept to run one job at a time: starting a thread costs more than
// many a job. Whoever starts a job waits for it, or leaves the thread behind
// with it: a job that will not return then ends by itself, and the thread
// with it, while its owner goes on.
#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace kestrin {

class KeptThread {
 public:
  KeptThread();
  // Ends the thread once its job has ended; a thread left behind ends by
  // itself after its job.
  ~KeptThread();
  KeptThread(const KeptThread&) = delete;
  KeptThread& operator=(const KeptThread&) = delete;

  // False when no thread could be had: a job then runs where it is given.
  bool threaded() const { return threaded_; }
  // Starts a job, which throws nothing and is destroyed on the thread once
  // it has run; one at a time, and none once the thread is left behind.
  void Start(std::function<void()> job);
  // Returns once the job started last has ended.
  void Wait();
  // The owner no longer waits for the running job: the thread ends by
  // itself when the job returns, and the job's state lives until then.
  void LeaveBehind();

 private:
  struct State;
  // The thread's loop; it holds the state for as long as it runs.
  static void RunJobs(const std::shared_ptr<State>& state);
  std::shared_ptr<State> state_;
  std::thread thread_;
  bool threaded_ = false;
  bool left_behind_ = false;
};

}  // namespace kestrin
