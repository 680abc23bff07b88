#pragma once
// Recycling allocator for coroutine frames: size classes with free lists, so
// that starting a routine stops touching the heap once the game has run its
// routines once. Main thread only. Sanitizer builds use plain new/delete so
// AddressSanitizer still sees every frame's lifetime.

#include <cstddef>
#include <cstdint>

namespace platform {

class FrameAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;

  // Heap allocations made so far (frames too large for a class count too).
  static std::uint64_t HeapAllocations();

  // Makes sure `count` frames of every size class up to `maxFrameSize` wait
  // in the free lists, so that as many routines can run at once without
  // touching the heap. A no-op in sanitizer builds.
  static void Reserve(std::size_t maxFrameSize, int count);
};

}  // namespace platform
