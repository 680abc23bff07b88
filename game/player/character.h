#pragma once
// Character: puts the character back at its start position when a stage
// starts and when a session ends. Subscribed for its whole life.

#include "framework/events/event_types.h"
#include "game/stage/events/game_events.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace Halvorn {

class Character : public platform::Behaviour {
 public:
  platform::Vector3 _startPos{0.0f, -0.75f, 0.0f};  // world position
  platform::Ref<Events::OnStageStart> _onStageStart;
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onSessionFinish;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleStageStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleSessionFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);

  // What Awake subscribed to, so OnDestroy leaves exactly those.
  platform::Ref<Events::OnStageStart> subscribedStageStart;
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> subscribedSessionFinish;
};

}  // namespace Halvorn
