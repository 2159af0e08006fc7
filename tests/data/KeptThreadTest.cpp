// The kept thread: jobs one at a time on the same thread, each destroyed
// there; and a job left behind ends by itself while its owner goes on.
#include "platform/KeptThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace kestrin {
namespace {

TEST(KeptThread, RunsEachJobOnItsOwnThreadAndDestroysItThere) {
  KeptThread kept;
  ASSERT_TRUE(kept.threaded());
  std::thread::id first, second, destroyed;
  // A job's captures are destroyed where it ran.
  struct NoteDestruction {
    std::thread::id* where;
    ~NoteDestruction() {
      if (where) *where = std::this_thread::get_id();
    }
  };
  auto note = std::make_shared<NoteDestruction>(NoteDestruction{&destroyed});
  // The job holds the only reference: were one kept here, whichever side
  // let go last would destroy it.
  kept.Start([&first, note = std::move(note)] { first = std::this_thread::get_id(); });
  kept.Wait();
  kept.Start([&second] { second = std::this_thread::get_id(); });
  kept.Wait();
  EXPECT_NE(first, std::this_thread::get_id());
  EXPECT_EQ(first, second);
  EXPECT_EQ(destroyed, first);
}

TEST(KeptThread, AJobLeftBehindEndsByItselfWhileItsOwnerGoesOn) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto finished = std::make_shared<std::promise<void>>();
  std::future<void> ended = finished->get_future();
  {
    KeptThread kept;
    kept.Start([released, finished] {
      released.wait();
      finished->set_value();
    });
    kept.LeaveBehind();
    kept.Start([] { ADD_FAILURE() << "no job runs once the thread is left behind"; });
  }  // the owner is gone while its job still waits
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  release.set_value();
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
}  // namespace kestrin
