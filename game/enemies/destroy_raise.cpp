/*
 * Counts the open scopes in one shared depth and runs the registered callbacks when it returns to
 * zero. The count is a plain int, so raises belong on one thread.
 */
#include "game/enemies/destroy_raise.h"

#include <exception>
#include <string>

#include "platform/core/event.h"
#include "platform/core/log.h"

namespace Halvorn {

namespace {
int& Depth() {
  static int depth = 0;
  return depth;
}
platform::Event<>& Flushes() {
  static platform::Event<> flushes;
  return flushes;
}
}  // namespace

DestroyRaiseScope::DestroyRaiseScope() { ++Depth(); }

DestroyRaiseScope::~DestroyRaiseScope() {
  // A raise inside a raise goes from 2 to 1 and returns; the outer one reaches 0 and flushes.
  // Active() is already false inside the callbacks.
  if (--Depth() > 0) return;
  try {
    Flushes().Invoke();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("Work deferred after an enemy's destruction failed: ") + e.what());
  } catch (...) {
    platform::Log::Error("Work deferred after an enemy's destruction failed.");
  }
}

bool DestroyRaiseScope::Active() { return Depth() > 0; }

void DestroyRaiseScope::AddFlush(const Flush& flush) { Flushes().Add(flush); }
void DestroyRaiseScope::RemoveFlush(const Flush& flush) { Flushes().Remove(flush); }

}  // namespace Halvorn
