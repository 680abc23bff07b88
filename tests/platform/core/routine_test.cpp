/*
 * Pins down when coroutines run relative to a frame's update passes, and what ends them. Runner
 * offers one small routine for each kind of wait and logs every step with the frame number. The
 * tests start routines through StartCoroutine, advance the headless host at 60 fps, and compare
 * the log either whole or filtered by prefix. Routines belong to the object that started them, so
 * deactivating or destroying it ends them, while disabling the component does not.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/log.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

// Records the frame (and where in it) each step of its routines runs.
class Runner : public Behaviour {
 public:
  std::vector<std::string> log;
  bool flag = false;
  int updates = 0;

  // Entries read like "tick@2", so one string proves both the step and the frame it ran in.
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::FrameCount())); }

  Routine Seconds(float s) {
    Note("start");
    co_await WaitForSeconds{s};
    Note("done");
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime{s};
    Note("done");
  }
  Routine EveryFrame(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      Note("tick");
    }
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    Note("eof");
    co_await WaitForEndOfFrame{};
    Note("eof");
  }
  Routine Until() {
    // The condition is a lambda reading the live flag through this, so a test can release the wait
    // by changing the field between frames.
    co_await WaitUntil{[this] { return flag; }};
    Note("until");
    co_await WaitWhile{[this] { return flag; }};
    Note("while");
  }
  // The name is taken by value, so the coroutine keeps its own copy across the wait.
  Routine Child(std::string name) {
    Note(name + ":in");
    co_await NextFrame{};
    Note(name + ":out");
  }
  Routine Parent() {
    Note("parent:in");
    co_await Child("a");
    co_await Child("b");
    Note("parent:out");
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine failure");
  }
  Routine ChildThrows() {
    co_await NextFrame{};
    throw std::runtime_error("nested failure");
  }
  Routine CatchesChild() {
    // An ordinary try block works around co_await because the child's exception is thrown again in
    // the parent where it waits.
    try {
      co_await ChildThrows();
    } catch (const std::exception& e) {
      Note(std::string("caught ") + e.what());
    }
  }
  Routine DeactivatesItself() {
    co_await NextFrame{};
    gameObject()->SetActive(false);
    Note("after deactivate");  // a routine runs on to its next wait
    co_await NextFrame{};
    Note("never");
  }
  // Has no end of its own, so it suits tests where something outside must stop it.
  Routine Forever() {
    while (true) {
      co_await NextFrame{};
      Note("tick");
    }
  }

 protected:
  void Update() override {
    ++updates;
    Note("update");
  }
  void LateUpdate() override { Note("late"); }
};

class RoutineTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    go = GameObject::Create("Runner");
    runner = go->AddComponent<Runner>();
  }
  // Filters by the start of the entry, which removes the update and late lines that the runner
  // adds every frame.
  std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : runner->log)
      if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
  }
  GameObject* go = nullptr;
  Runner* runner = nullptr;
};

using Steps = std::vector<std::string>;

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
  runner->StartCoroutine(runner->Seconds(1.0f));
  EXPECT_EQ(runner->log, (Steps{"start@0"}));
}

TEST_F(RoutineTest, WaitForSecondsEndsInTheFirstFrameThatReachesTheTime) {
  runner->StartCoroutine(runner->Seconds(0.1f));
  Frames(10);
  // 60 fps: game time reaches 0.1 s at frame 6.
  EXPECT_EQ(Only("done"), (Steps{"done@6"}));
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  runner->StartCoroutine(runner->Seconds(0.0f));
  runner->StartCoroutine(runner->Realtime(0.05f));
  Time::SetTimeScale(0.0f);
  Frames(30);
  // 0.05 s of real time is three frames at 60 fps. The wait of 0 s stays pending, because even a
  // zero wait does not finish while game time stands still.
  EXPECT_EQ(Only("done"), (Steps{"done@3"}));  // only the real-time wait
  Time::SetTimeScale(1.0f);
  Frames(1);
  EXPECT_EQ(Only("done"), (Steps{"done@3", "done@31"}));
}

TEST_F(RoutineTest, NextFrameResumesAfterUpdateAndBeforeLateUpdate) {
  Frames(1);
  runner->log.clear();
  runner->StartCoroutine(runner->EveryFrame(2));
  Frames(2);
  // The routine starts between frames 1 and 2, so its first wait ends in frame 2, between the two
  // update hooks.
  EXPECT_EQ(runner->log, (Steps{"update@2", "tick@2", "late@2", "update@3", "tick@3", "late@3"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateAndThenOncePerFrame) {
  Frames(1);
  runner->log.clear();
  runner->StartCoroutine(runner->EndOfFrame());
  Frames(2);
  // The second wait begins at the end of frame 2 and is not met by that same moment, so it ends
  // one frame later.
  EXPECT_EQ(runner->log, (Steps{"update@2", "late@2", "eof@2", "update@3", "late@3", "eof@3"}));
}

TEST_F(RoutineTest, WaitUntilChecksAtOnceThenOncePerFrame) {
  runner->flag = true;
  runner->StartCoroutine(runner->Until());
  EXPECT_EQ(Only("until"), (Steps{"until@0"}));  // already true: no wait
  Frames(3);
  EXPECT_TRUE(Only("while").empty());
  runner->flag = false;
  Frames(1);
  // The flag stayed true for frames 1 to 3, and the check in frame 4 is the first to see it
  // cleared.
  EXPECT_EQ(Only("while"), (Steps{"while@4"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInOrderAndTheParentWaitsForEach) {
  Frames(1);
  runner->log.clear();
  runner->StartCoroutine(runner->Parent());
  Frames(3);
  // Each child waits one frame, so the parent goes from frame 1 to frame 3. The second child
  // starts in the same frame in which the first ends, with no frame lost between them.
  EXPECT_EQ(Only("parent"), (Steps{"parent:in@1", "parent:out@3"}));
  EXPECT_EQ(Only("a:"), (Steps{"a:in@1", "a:out@2"}));
  EXPECT_EQ(Only("b:"), (Steps{"b:in@2", "b:out@3"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
  RoutineHandle h = runner->StartCoroutine(runner->Forever());
  runner->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(Only("tick").size(), 2u);
  EXPECT_TRUE(runner->IsRoutineRunning(h));
  go->SetActive(false);
  // Deactivation ends the routine at once, without waiting for another frame.
  EXPECT_FALSE(runner->IsRoutineRunning(h));
  go->SetActive(true);
  Frames(2);
  EXPECT_EQ(Only("tick").size(), 2u);  // it does not come back
}

TEST_F(RoutineTest, DeactivatingItsOwnObjectFromInsideEndsTheRoutineAtItsNextWait) {
  runner->StartCoroutine(runner->DeactivatesItself());
  Frames(3);
  EXPECT_EQ(Only("after"), (Steps{"after deactivate@1"}));
  EXPECT_TRUE(Only("never").empty());
  // The object stays inactive, so the count shows that the routine was really dropped and not just
  // paused.
  EXPECT_EQ(Engine().Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StopCoroutineEndsOneRoutineAndIgnoresStaleHandles) {
  RoutineHandle a = runner->StartCoroutine(runner->Forever());
  RoutineHandle b = runner->StartCoroutine(runner->EveryFrame(1));
  Frames(2);
  EXPECT_FALSE(runner->IsRoutineRunning(b));  // finished by itself
  runner->StopCoroutine(b);                   // stale: no effect on anything
  EXPECT_TRUE(runner->IsRoutineRunning(a));
  runner->StopCoroutine(a);
  EXPECT_FALSE(runner->IsRoutineRunning(a));
  // An empty handle is accepted and does nothing.
  runner->StopCoroutine({});
  EXPECT_EQ(Engine().Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLineAndANestedOneReachesItsParent) {
  Log::Capture capture;
  runner->StartCoroutine(runner->Throws());
  runner->StartCoroutine(runner->CatchesChild());
  Frames(2);
  // The uncaught failure is logged once, along with the name of the owning object.
  EXPECT_EQ(capture.Count(LogLevel::Error, "routine failure"), 1);
  EXPECT_TRUE(capture.Has(LogLevel::Error, "Runner"));
  // The nested failure goes to the parent's catch block and runs in the same frame as the throw.
  EXPECT_EQ(Only("caught"), (Steps{"caught nested failure@1"}));
  EXPECT_EQ(Engine().Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
  go->SetActive(false);
  Log::Capture capture;
  RoutineHandle h = runner->StartCoroutine(runner->Forever());
  // A refused start gives an empty handle, which tests as false.
  EXPECT_FALSE(h);
  EXPECT_TRUE(capture.Has(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
  runner->StartCoroutine(runner->Forever());
  Object::Destroy(go);
  Frames(2);
  EXPECT_EQ(Engine().Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ResumingWaitingRoutinesAllocatesNoFramesOnceWarm) {
  for (int i = 0; i < 50; ++i) runner->StartCoroutine(runner->Forever());
  // Starting the routines and running two frames gets the first allocations out of the way before
  // the count is taken.
  Frames(2);
  const auto before = FrameAllocator::HeapAllocations();
  Frames(10);
  EXPECT_EQ(FrameAllocator::HeapAllocations(), before);
}

#if !defined(HALVORN_SANITIZE)  // sanitizer builds give every frame its own heap block
TEST_F(RoutineTest, ReservedFramesLetManyRoutinesStartWithoutTheHeap) {
  // The second argument matches the 80 routines started below, so each start can take a reserved
  // frame.
  FrameAllocator::Reserve(1024, 80);
  const auto before = FrameAllocator::HeapAllocations();
  for (int i = 0; i < 80; ++i) runner->StartCoroutine(runner->Forever());
  EXPECT_EQ(FrameAllocator::HeapAllocations(), before);
}
#endif

}  // namespace
