/*
 * Serves blocks from free lists, one per power-of-two size class, unless the sanitizer build sends
 * everything to the heap. A freed block is linked through its own first bytes onto its class's
 * list, and the next request of that class pops it. Free recomputes the class from the size, so
 * callers must pass the size they gave Allocate.
 */
#include "platform/core/frame_allocator.h"

#include <new>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kMinShift = 6;   // 64 bytes
constexpr std::size_t kMaxShift = 14;  // 16 KiB
constexpr std::size_t kClasses = kMaxShift - kMinShift + 1;

struct FreeNode {
  FreeNode* next;
};

struct Pools {
  FreeNode* heads[kClasses] = {};
  std::uint64_t heapAllocations = 0;
};

Pools& State() {
  // Never destroyed: frames may be released during static destruction.
  static Pools* pools = new Pools();
  return *pools;
}

// Rounds up to a class: 64 bytes or less gives 0, 65 gives 1 (128 bytes), 16384 gives 8, and 16385
// gives -1, too large to pool.
[[maybe_unused]] int ClassOf(std::size_t size) {
  std::size_t shift = kMinShift;
  while ((std::size_t{1} << shift) < size) ++shift;
  return shift > kMaxShift ? -1 : static_cast<int>(shift - kMinShift);
}

}  // namespace

void* FrameAllocator::Allocate(std::size_t size) {
  Pools& p = State();
#if defined(HALVORN_SANITIZE)
  ++p.heapAllocations;
  return ::operator new(size);
#else
  int c = ClassOf(size);
  if (c < 0) {
    ++p.heapAllocations;
    return ::operator new(size);
  }
  if (FreeNode* n = p.heads[c]) {
    p.heads[c] = n->next;
    return n;
  }
  ++p.heapAllocations;
  // Takes the whole class size, not `size`, because the block may later serve a larger request of
  // its class.
  return ::operator new(std::size_t{1} << (c + kMinShift));
#endif
}

void FrameAllocator::Free(void* ptr, std::size_t size) noexcept {
  if (!ptr) return;
#if defined(HALVORN_SANITIZE)
  (void)size;
  ::operator delete(ptr);
#else
  int c = ClassOf(size);
  if (c < 0) {
    ::operator delete(ptr);
    return;
  }
  Pools& p = State();
  auto* n = static_cast<FreeNode*>(ptr);
  n->next = p.heads[c];
  p.heads[c] = n;
#endif
}

std::uint64_t FrameAllocator::HeapAllocations() { return State().heapAllocations; }

void FrameAllocator::Reserve(std::size_t maxFrameSize, int count) {
#if defined(HALVORN_SANITIZE)
  (void)maxFrameSize;
  (void)count;
#else
  Pools& p = State();
  const int last = ClassOf(maxFrameSize);
  for (int c = 0; c <= (last < 0 ? static_cast<int>(kClasses) - 1 : last); ++c) {
    int waiting = 0;
    // Blocks already waiting count towards `count`, so repeating the call allocates nothing more.
    for (FreeNode* n = p.heads[c]; n && waiting < count; n = n->next) ++waiting;
    for (; waiting < count; ++waiting) {
      ++p.heapAllocations;
      auto* n = static_cast<FreeNode*>(::operator new(std::size_t{1} << (c + kMinShift)));
      n->next = p.heads[c];
      p.heads[c] = n;
    }
  }
#endif
}

}  // namespace platform
