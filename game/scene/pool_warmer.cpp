#include "game/scene/pool_warmer.h"

#include "platform/core/engine.h"
#include "platform/core/frame_allocator.h"

namespace Halvorn {

void PoolWarmer::Start() {
  // Routine frames for as many coins, enemies and effects as run at once.
  platform::FrameAllocator::Reserve(_routineFrameSize, _routineFrames);
  // One pool that cannot warm up must not keep the others cold.
  for (auto& job : _jobs) platform::Engine::Current().Guard(this, "warming a pool", job);
  _jobs.clear();
}

}  // namespace Halvorn
