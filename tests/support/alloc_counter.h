#pragma once
// Counts heap allocations of the whole process (global operator new is
// replaced in alloc_counter.cpp), for "allocates nothing" measurements.

#include <cstdint>

namespace halvorn_testing {

struct AllocationCount {
  std::uint64_t calls = 0;
  std::uint64_t bytes = 0;
};

AllocationCount Allocations();

}  // namespace halvorn_testing
