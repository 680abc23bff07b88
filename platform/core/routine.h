#pragma once
// Timed routines on C++20 coroutines.
//
// A routine is a member function returning Routine. Behaviour::StartCoroutine
// runs it at once, inside the call, up to its first co_await, and returns a
// RoutineHandle for StopCoroutine. The routine belongs to the component that
// started it: stopping it, or deactivating that component's object, destroys
// its frame (and those of the routines it is waiting for).
//
// Awaitables, all resumed by the engine's frame (see engine.h for the order):
//   WaitForSeconds{s}          game time; never ends while the time scale is 0
//   WaitForSecondsRealtime{s}  real time, unaffected by the time scale
//   NextFrame{}                the next frame, after Update
//   WaitForEndOfFrame{}        this frame's end (or the next one's, when already there)
//   WaitUntil{pred}/WaitWhile{pred}  tested at once, then once per frame after Update
//   co_await SomeRoutine()     runs the nested routine and waits for it to finish
//
// Frames come from a recycling allocator and the scheduler keeps its lists'
// capacity, so resuming routines allocates nothing.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/frame_allocator.h"

namespace platform {

class Behaviour;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    uint32_t slot = 0;                     // scheduler slot of the whole routine tree
    std::coroutine_handle<> continuation;  // the routine waiting for this one, if nested
    std::exception_ptr error;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FrameAllocator::Free(p, size); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // Waiting for a nested routine.
  class Awaiter {
   public:
    explicit Awaiter(Handle child) : child_(child) {}
    Awaiter(Awaiter&& o) noexcept : child_(std::exchange(o.child_, {})) {}
    Awaiter(const Awaiter&) = delete;
    ~Awaiter() {
      if (child_) child_.destroy();
    }
    bool await_ready() const noexcept { return !child_ || child_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() {
      if (child_ && child_.promise().error) std::rethrow_exception(child_.promise().error);
    }

   private:
    Handle child_;
  };
  Awaiter operator co_await() && noexcept { return Awaiter(Release()); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Identifies a started routine; stale handles (finished or stopped routines)
// are ignored by StopCoroutine. The zero handle is "no routine".
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
  void Reset() { *this = {}; }
};

namespace detail {
void WaitSeconds(Routine::Handle h, float seconds, bool realtime);
void WaitNextFrame(Routine::Handle h);
void WaitEndOfFrame(Routine::Handle h);
void WaitPredicate(Routine::Handle h, void* object, bool (*test)(void*));
}  // namespace detail

struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::WaitSeconds(h, seconds, false); }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::WaitSeconds(h, seconds, true); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::WaitNextFrame(h); }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::WaitEndOfFrame(h); }
  void await_resume() const noexcept {}
};

template <class F>
struct WaitUntil {
  F predicate;
  bool await_ready() { return static_cast<bool>(predicate()); }
  void await_suspend(Routine::Handle h) { detail::WaitPredicate(h, this, &Test); }
  void await_resume() const noexcept {}
  static bool Test(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate()); }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

template <class F>
struct WaitWhile {
  F predicate;
  bool await_ready() { return !static_cast<bool>(predicate()); }
  void await_suspend(Routine::Handle h) { detail::WaitPredicate(h, this, &Test); }
  void await_resume() const noexcept {}
  static bool Test(void* self) { return !static_cast<bool>(static_cast<WaitWhile*>(self)->predicate()); }
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

}  // namespace platform
