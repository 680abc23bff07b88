/*
 * Keeps each started routine in a numbered slot and decides when its innermost coroutine runs
 * again. An awaitable's call finds the slot through the promise, records the wait there and queues
 * a slot-and-serial entry; ResumeFrameWaits and ResumeEndOfFrame walk those queues and pass ready
 * slots to Resume. Resume runs the code until it suspends again and hands a finished or stopped
 * routine to Finish, which frees the slot and the frames. Resumed code can start further routines
 * and so reallocate slots_, which is why references into it must be taken again after a resume.
 */
#include "platform/core/routine_scheduler.h"

#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

namespace {
// Seconds waits may end a hair early rather than a frame late when the
// accumulated frame steps round just below the target.
constexpr double kTimeEpsilon = 1e-6;

RoutineScheduler& Scheduler() { return Engine::Current().Routines(); }
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  std::coroutine_handle<> parent = h.promise().continuation;
  // A root routine has no continuation; the no-op handle returns control to Resume, which then
  // sees the root as done.
  if (!parent) return std::noop_coroutine();
  // Awaiter::await_suspend stored a Routine::Handle here, so converting its address back to that
  // type is valid.
  Scheduler().SetLeaf(h.promise().slot, Handle::from_address(parent.address()));
  return parent;
}

// The child takes over the parent's slot number, so its own waits are recorded for the same tree.
// Returning its handle starts it, as it has been suspended since creation. Its frame is owned by
// this awaiter inside the parent's frame, so destroying the root destroys the whole chain.
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  child_.promise().slot = parent.promise().slot;
  child_.promise().continuation = parent;
  Scheduler().SetLeaf(parent.promise().slot, child_);
  return child_;
}

namespace detail {
void WaitSeconds(Routine::Handle h, float seconds, bool realtime) {
  Scheduler().WaitSeconds(h.promise().slot, h, seconds, realtime);
}
void WaitNextFrame(Routine::Handle h) { Scheduler().WaitNextFrame(h.promise().slot, h); }
void WaitEndOfFrame(Routine::Handle h) { Scheduler().WaitEndOfFrame(h.promise().slot, h); }
void WaitPredicate(Routine::Handle h, void* object, bool (*test)(void*)) {
  Scheduler().WaitPredicate(h.promise().slot, h, object, test);
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (Slot& s : slots_) {
    if (s.inUse && s.root) s.root.destroy();
  }
}

// Runs the routine up to its first suspension before returning. A rejected routine never runs: its
// frame is destroyed with the by-value parameter.
RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return {};
  if (Object::IsNull(owner) || !owner->gameObject() || !owner->gameObject()->ActiveInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               (owner && owner->gameObject() ? owner->gameObject()->Name() : std::string("?")) +
               "' is inactive!");
    return {};
  }
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.root = routine.Release();
  s.root.promise().slot = index;
  s.leaf = s.root;
  s.owner = owner;
  s.inUse = true;
  s.kind = WaitKind::None;
  ++owner->routineCount_;
  ++running_;
  // Taken before Resume because the routine may finish inside it. With generation 1, Finish moves
  // the slot to 2, and the caller gets a handle that is already stale and is ignored by Stop.
  RoutineHandle handle{index, s.generation};
  Resume(index);
  return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
  {
    Slot& s = slots_[index];
    s.kind = WaitKind::None;
    // While this is set, Stop only leaves a request, because a coroutine frame must not be
    // destroyed while its code is executing.
    s.running = true;
    Routine::Handle leaf = s.leaf;
    leaf.resume();
  }
  // The routine may have started others: re-read the slot.
  Slot& s = slots_[index];
  s.running = false;
  if (s.root.done() || s.stopRequested) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
  Slot& s = slots_[index];
  // Only the root's error needs checking: a nested routine's exception is rethrown into its parent
  // by await_resume and arrives here if nobody catches it.
  if (s.root.done() && s.root.promise().error && !s.stopRequested) {
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(s.root.promise().error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    Log::Error("Exception in a routine of '" +
               (s.owner->gameObject() ? s.owner->gameObject()->Name() : s.owner->Name()) + "': " + what);
  }
  // The slot is emptied and released before the frame is destroyed, since destructors of the
  // routine's locals may call back into the scheduler. By then the old handle no longer matches,
  // and the slot can be reused.
  Routine::Handle root = s.root;
  Behaviour* owner = s.owner;
  s.root = {};
  s.leaf = {};
  s.owner = nullptr;
  s.inUse = false;
  s.running = false;
  s.stopRequested = false;
  s.kind = WaitKind::None;
  s.predicate = nullptr;
  s.predicateObject = nullptr;
  // Generation 0 means "no routine", so the counter skips it when it wraps.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(index);
  --owner->routineCount_;
  --running_;
  root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle || handle.slot >= slots_.size()) return;
  Slot& s = slots_[handle.slot];
  if (!s.inUse || s.generation != handle.generation) return;
  if (s.running) {
    s.stopRequested = true;  // destroyed as soon as its code returns to the scheduler
    return;
  }
  Finish(handle.slot);
}

// Goes by index because stopping a routine can run destructors that grow slots_. A routine that is
// executing right now only gets a stop request and stays in routineCount_ until it returns, so the
// loop may run to the end of the slots.
void RoutineScheduler::StopAll(Behaviour* owner) {
  if (!owner || owner->routineCount_ == 0) return;
  for (uint32_t i = 1; i < slots_.size() && owner->routineCount_ > 0; ++i) {
    Slot& s = slots_[i];
    if (s.inUse && s.owner == owner && !s.stopRequested) Stop({i, s.generation});
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle || handle.slot >= slots_.size()) return false;
  const Slot& s = slots_[handle.slot];
  return s.inUse && s.generation == handle.generation && !s.stopRequested;
}

// The new serial makes queue entries of earlier waits stale without searching for them. The due
// frame keeps a wait from ending in the frame that made it: even WaitForSeconds{0} made in frame
// 10 is not ready before frame 11.
RoutineScheduler::Slot& RoutineScheduler::Register(uint32_t slot, Routine::Handle leaf, WaitKind kind) {
  Slot& s = slots_[slot];
  s.leaf = leaf;
  s.kind = kind;
  ++s.serial;
  s.dueFrame = time_.frameCount + 1;
  return s;
}

void RoutineScheduler::WaitSeconds(uint32_t slot, Routine::Handle leaf, float seconds, bool realtime) {
  Slot& s = Register(slot, leaf, realtime ? WaitKind::Realtime : WaitKind::Seconds);
  s.until = (realtime ? time_.realtime : time_.time) + static_cast<double>(seconds);
  frameWaits_.push_back({slot, s.serial});
}

void RoutineScheduler::WaitNextFrame(uint32_t slot, Routine::Handle leaf) {
  Slot& s = Register(slot, leaf, WaitKind::NextFrame);
  frameWaits_.push_back({slot, s.serial});
}

void RoutineScheduler::WaitPredicate(uint32_t slot, Routine::Handle leaf, void* object, bool (*test)(void*)) {
  Slot& s = Register(slot, leaf, WaitKind::Predicate);
  s.predicateObject = object;
  s.predicate = test;
  frameWaits_.push_back({slot, s.serial});
}

void RoutineScheduler::WaitEndOfFrame(uint32_t slot, Routine::Handle leaf) {
  Slot& s = Register(slot, leaf, WaitKind::EndOfFrame);
  s.dueFrame = inEndOfFrame_ ? time_.frameCount + 1 : time_.frameCount;
  endOfFrameWaits_.push_back({slot, s.serial});
}

void RoutineScheduler::ResumeFrameWaits() {
  // The length is fixed up front, so waits queued by routines resumed in this pass are left for a
  // later one.
  const size_t n = frameWaits_.size();
  for (size_t i = 0; i < n; ++i) {
    // Copied, because resumed code can push to this list and move its storage.
    const Entry e = frameWaits_[i];
    if (!IsCurrent(e)) continue;
    Slot& s = slots_[e.slot];
    if (s.running || time_.frameCount < s.dueFrame) continue;
    bool ready = false;
    switch (s.kind) {
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::Seconds:
        // The time scale test holds back even a wait whose target is already reached, such as one
        // of zero seconds, while the game is paused.
        ready = time_.timeScale > 0.0f && time_.time + kTimeEpsilon >= s.until;
        break;
      case WaitKind::Realtime:
        ready = time_.realtime + kTimeEpsilon >= s.until;
        break;
      case WaitKind::Predicate: {
        Behaviour* owner = s.owner;
        // Cleared only after the predicate returns, so it stays true when the call is cut short by
        // an exception. The routine is then ended instead of being tested again every frame.
        bool threw = true;
        Engine::Current().Guard(owner, "a routine's wait condition", [&] {
          // Reads the slot by index for each access. The predicate object is the awaitable itself,
          // which lives in the suspended frame and stays valid while the routine waits.
          ready = slots_[e.slot].predicate(slots_[e.slot].predicateObject);
          threw = false;
        });
        if (threw) {
          Finish(e.slot);
          continue;
        }
        break;
      }
      default:
        break;
    }
    if (ready) Resume(e.slot);
  }
  Compact(frameWaits_);
}

void RoutineScheduler::ResumeEndOfFrame() {
  const size_t n = endOfFrameWaits_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry e = endOfFrameWaits_[i];
    if (!IsCurrent(e)) continue;
    Slot& s = slots_[e.slot];
    if (s.running || time_.frameCount < s.dueFrame) continue;
    Resume(e.slot);
  }
  Compact(endOfFrameWaits_);
}

// Moves current entries to the front in their old order and cuts off the rest. A routine that was
// resumed and waited again has two entries here; only the one with the newest serial stays.
// Shrinking keeps the capacity for later frames.
void RoutineScheduler::Compact(std::vector<Entry>& list) {
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (IsCurrent(list[r])) list[w++] = list[r];
  }
  list.resize(w);
}

}  // namespace platform
