#pragma once
// A session is the span between a raise of session start and the next raise
// of session finish: any number of consecutive stages, from the lobby back to
// the lobby.

#include "framework/events/event_types.h"
#include "platform/core/component.h"

namespace Halvorn {

class StageManager;

class SessionManager : public platform::Behaviour {
 public:
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onSessionFinish;
  platform::Ref<Orvelkit::EventSystem::EmptyEvent> _onSessionStart;
  platform::Ref<StageManager> _stageManager;

  // Begins the current stage, then raises session start.
  void StartSession();
  // Raises session finish only; callers interrupt the stage first.
  void FinishSession();
};

// Starts a session on the first press that does not begin on a UI widget.
class SessionStarter : public platform::Behaviour {
 public:
  platform::Ref<Orvelkit::EventSystem::OrvelEvent<>> _onSessionFinish;
  platform::Ref<Orvelkit::EventSystem::OrvelEvent<>> _onSessionStart;
  platform::Ref<SessionManager> _sessionManager;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandlePress(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleSessionStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleSessionFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
};

}  // namespace Halvorn
