#pragma once
// GlobalEventSounds: the game's sound effects, played on game events rather
// than by the objects that cause them. Each of six event assets plays its
// named sound group once per raise, whatever the record says: victory and
// defeat share the stage-finish sound, and removed enemies sound like
// destroyed ones. Subscribes before its first frame; lets go when destroyed
// (the assets outlive the scene). An unassigned asset is simply not heard.

#include <string>

#include "framework/events/event_types.h"
#include "game/stage/events/game_events.h"
#include "platform/core/component.h"

namespace Halvorn {

class GlobalEventSounds : public platform::Behaviour {
 public:
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onSessionStart;
  std::string _sessionStartSound;
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onSessionFinish;
  std::string _sessionFinishSound;
  platform::Ref<Events::OnStageFinish> _onStageFinish;
  std::string _stageFinishSound;
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onShoot;
  std::string _shootSound;
  platform::Ref<Events::OnPlayerGetDamage> _onPlayerGetDamage;
  std::string _playerGetDamageSound;
  platform::Ref<Events::OnEnemyDestroy> _onEnemyDestroy;
  std::string _enemyDestorySound;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  using EventArgs = Orvelkit::EventSystem::EventArgs;
  void HandleSessionStart(platform::Object* sender, const EventArgs* args);
  void HandleSessionFinish(platform::Object* sender, const EventArgs* args);
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);
  void HandleShoot(platform::Object* sender, const EventArgs* args);
  void HandleGetDamage(platform::Object* sender, const int& damage);
  void HandleEnemyDestroy(platform::Object* sender, const Events::EnemyDestroyData& data);
  template <bool Subscribe>
  void Wire();

  bool subscribed = false;
};

}  // namespace Halvorn
