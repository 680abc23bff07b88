#pragma once
// The engine's routine scheduler. Game code reaches it through
// Behaviour::StartCoroutine/StopCoroutine; only the engine includes this.

#include <cstdint>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace platform {

class Behaviour;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Behaviour* owner);
  bool IsRunning(RoutineHandle handle) const;
  int RunningCount() const { return running_; }

  // Frame step 4 (frame, seconds and predicate waits) and step 7.
  void ResumeFrameWaits();
  void ResumeEndOfFrame();
  // Set while the end-of-frame step runs: waits registered then are due next frame.
  void SetInEndOfFrame(bool v) { inEndOfFrame_ = v; }

  // Called by the awaitables and the nested-routine machinery.
  void WaitSeconds(uint32_t slot, Routine::Handle leaf, float seconds, bool realtime);
  void WaitNextFrame(uint32_t slot, Routine::Handle leaf);
  void WaitEndOfFrame(uint32_t slot, Routine::Handle leaf);
  void WaitPredicate(uint32_t slot, Routine::Handle leaf, void* object, bool (*test)(void*));
  void SetLeaf(uint32_t slot, Routine::Handle leaf) { slots_[slot].leaf = leaf; }

 private:
  enum class WaitKind : uint8_t { None, NextFrame, Seconds, Realtime, Predicate, EndOfFrame };
  struct Slot {
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine of the tree, the one to resume
    Behaviour* owner = nullptr;
    uint32_t generation = 1;
    uint32_t serial = 0;  // bumped at every wait; list entries of older waits are stale
    WaitKind kind = WaitKind::None;
    int dueFrame = 0;
    double until = 0.0;
    void* predicateObject = nullptr;
    bool (*predicate)(void*) = nullptr;
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
  };
  struct Entry {
    uint32_t slot;
    uint32_t serial;
  };

  Slot& Register(uint32_t slot, Routine::Handle leaf, WaitKind kind);
  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  bool IsCurrent(const Entry& e) const {
    const Slot& s = slots_[e.slot];
    return s.inUse && s.serial == e.serial && s.kind != WaitKind::None;
  }
  void Compact(std::vector<Entry>& list);

  const TimeState& time_;
  std::vector<Slot> slots_{1};  // slot 0 unused: handles never have slot 0
  std::vector<uint32_t> free_;
  std::vector<Entry> frameWaits_;
  std::vector<Entry> endOfFrameWaits_;
  int running_ = 0;
  bool inEndOfFrame_ = false;
};

}  // namespace platform
