#pragma once
// The game's event assets, one type per kind of news. One asset instance
// exists per role (enemy destroy, boss destroy, ...); see the content set-up.

#include "framework/events/orvel_event.h"
#include "game/stage/events/records.h"

namespace Halvorn::Events {

using Orvelkit::EventSystem::OrvelEvent;

class OnStageStart : public OrvelEvent<> {
 public:
  using OrvelEvent<>::OrvelEvent;
};
class OnLastEnemySpawned : public OrvelEvent<> {
 public:
  using OrvelEvent<>::OrvelEvent;
};
class OnStageFinish : public OrvelEvent<StageFinishData> {
 public:
  using OrvelEvent<StageFinishData>::OrvelEvent;
};
class OnProgressChange : public OrvelEvent<ProgressData> {
 public:
  using OrvelEvent<ProgressData>::OrvelEvent;
};
class OnEnemyCreate : public OrvelEvent<EnemyCreateData> {
 public:
  using OrvelEvent<EnemyCreateData>::OrvelEvent;
};
class OnEnemyDestroy : public OrvelEvent<EnemyDestroyData> {
 public:
  using OrvelEvent<EnemyDestroyData>::OrvelEvent;
};
class OnEnemyGetDamage : public OrvelEvent<DamageData> {
 public:
  using OrvelEvent<DamageData>::OrvelEvent;
};
// Damage taken by the player.
class OnPlayerGetDamage : public OrvelEvent<int> {
 public:
  using OrvelEvent<int>::OrvelEvent;
};
// The player's health after the change.
class OnPlayerHealthChange : public OrvelEvent<int> {
 public:
  using OrvelEvent<int>::OrvelEvent;
};

}  // namespace Halvorn::Events
