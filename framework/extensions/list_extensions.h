#pragma once
// ListExtensions: small helpers over indexable lists.

#include <cstddef>
#include <limits>

#include "platform/core/errors.h"
#include "platform/core/random.h"

namespace Orvelkit::Extensions {

class ListExtensions {
 public:
  // The element at a uniformly drawn index in [0, size), drawn from the
  // engine's random sequence. An empty list is an argument error ("list").
  template <class List>
  static decltype(auto) RandomItem(List& list) {
    const size_t count = list.size();
    if (count == 0) throw platform::ArgumentException("Cannot pick a random item from an empty list.", "list");
    const int bound = count > static_cast<size_t>(std::numeric_limits<int>::max())
                          ? std::numeric_limits<int>::max()
                          : static_cast<int>(count);
    return list[static_cast<size_t>(platform::Random::Range(0, bound))];
  }
};

}  // namespace Orvelkit::Extensions
