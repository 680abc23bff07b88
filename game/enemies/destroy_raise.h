#pragma once
// DestroyRaiseScope: marks a raise of an enemy- or boss-destroyed event in
// progress. Enemy and Boss hold one around each such raise.
//
// Work that must wait until every handler of the raise has run (the spawner
// returning the enemy to its pool and making its children, which may reuse
// the very same object) registers a flush callback; the callbacks run when
// the outermost scope ends, so nested raises are flushed together, in order.
// Flush callbacks must not throw (a throw is logged and swallowed: the scope
// ends in a destructor).

#include "platform/core/delegate.h"

namespace Halvorn {

class DestroyRaiseScope {
 public:
  using Flush = platform::Delegate<void()>;

  DestroyRaiseScope();
  ~DestroyRaiseScope();
  DestroyRaiseScope(const DestroyRaiseScope&) = delete;
  DestroyRaiseScope& operator=(const DestroyRaiseScope&) = delete;

  // A guarded raise is in progress (at any depth).
  static bool Active();

  static void AddFlush(const Flush& flush);
  static void RemoveFlush(const Flush& flush);
};

}  // namespace Halvorn
