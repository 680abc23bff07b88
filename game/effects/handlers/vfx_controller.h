#pragma once
// VFXController: puts the pooled death and burst effects into the playfield.
// An enemy leaving the field (destroyed or removed) gets the enemy burst at
// the sender's position, the boss the ice-boss burst, a bursting physics coin
// the coin burst; each effect goes back to the pool when it reports its end.
//
// The three templates are effects of the pool's folder; the pool is asked
// for them by name. A failure to place one effect (an unknown template, a
// sender without a position) is logged and the event walk goes on.

#include <string_view>

#include "framework/events/event_types.h"
#include "game/effects/vfx_pool.h"
#include "game/stage/events/game_events.h"
#include "platform/core/component.h"

namespace Halvorn {

class VFXController : public platform::Behaviour {
 public:
  platform::Ref<VFXPool> _pool;
  platform::Ref<Events::OnEnemyDestroy> _onEnemyDestroy;
  platform::Ref<VisualFX> _enemyBurstFX;
  platform::Ref<Events::OnEnemyDestroy> _onBossDestroy;
  platform::Ref<VisualFX> _iceBossBurstFX;
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onCoinBlast;
  platform::Ref<VisualFX> _coinBlastFX;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using EventArgs = Orvelkit::EventSystem::EventArgs;
  void HandleEnemyDestroy(platform::Object* sender, const Events::EnemyDestroyData& data);
  void HandleCoinBlast(platform::Object* sender, const EventArgs* args);
  void HandleVFXFinish(platform::Object* sender, const EventArgs* args);
  // Obtains, places and plays one effect of `tmpl` at `position`.
  void Place(const platform::Ref<VisualFX>& tmpl, const platform::Vector3& position);
};

}  // namespace Halvorn
