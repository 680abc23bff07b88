/*
 * Connects scene start, game time, sessions and stage pauses. A press starts a session through
 * SessionStarter and SessionManager, which begins the stage and then raises session start; that
 * event takes the press handler off, and session finish puts it back. BattlePauseManager follows
 * the stage events instead, so it acts at each stage within a session. The press event belongs to
 * the class ControlsSystem, so its subscriptions must be undone by hand.
 */
#include "game/player/controls_system.h"
#include "game/player/movement_component.h"
#include "game/player/shoot_component.h"
#include "game/stage/battle_pause_manager.h"
#include "game/stage/game_manager.h"
#include "game/stage/game_starter.h"
#include "game/stage/session_manager.h"
#include "game/stage/stage_manager.h"
#include "platform/core/application.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace Halvorn {

using Orvelkit::EventSystem::EventArgs;

void GameStarter::Start() { platform::SceneManager::LoadScene(_nextSceneIndex); }

void GameManager::Awake() { platform::Application::SetTargetFrameRate(FRAME_RATE); }
void GameManager::Pause() { platform::Time::SetTimeScale(0.0f); }
// Sets the scale to 1 whatever it was before Pause; an earlier slow-motion value is not restored.
void GameManager::Unpause() { platform::Time::SetTimeScale(1.0f); }

void SessionManager::StartSession() {
  // Begin comes first, so the stage record exists and stage start has been raised by the time the
  // session start handlers run.
  _stageManager->Begin();
  if (_onSessionStart) _onSessionStart->Invoke(this);
}

void SessionManager::FinishSession() { _onSessionFinish->Invoke(this); }

void SessionStarter::Awake() {
  if (_onSessionStart) _onSessionStart->Subscribe<&SessionStarter::HandleSessionStart>(this);
  if (_onSessionFinish) _onSessionFinish->Subscribe<&SessionStarter::HandleSessionFinish>(this);
  // Subscribed at once, so the scene waits for a press from the beginning, without a session
  // finish having to come first.
  ControlsSystem::OnPress.Add(Orvelkit::EventSystem::SenderHandler::Bind<&SessionStarter::HandlePress>(this));
}

void SessionStarter::OnDestroy() {
  if (_onSessionStart) _onSessionStart->Unsubscribe<&SessionStarter::HandleSessionStart>(this);
  if (_onSessionFinish) _onSessionFinish->Unsubscribe<&SessionStarter::HandleSessionFinish>(this);
  // The press subscription is class-level and outlives this scene object
  // otherwise: leaving it would call into a deleted component.
  ControlsSystem::OnPress.Remove(Orvelkit::EventSystem::SenderHandler::Bind<&SessionStarter::HandlePress>(this));
}

void SessionStarter::HandlePress(platform::Object*, const EventArgs*) { _sessionManager->StartSession(); }

// Without this, each further press during play would call StartSession again and begin a new stage
// over the running one. When the manager and this component share the event, it runs inside the
// raise of OnPress that started the session.
void SessionStarter::HandleSessionStart(platform::Object*, const EventArgs*) {
  ControlsSystem::OnPress.Remove(Orvelkit::EventSystem::SenderHandler::Bind<&SessionStarter::HandlePress>(this));
}

void SessionStarter::HandleSessionFinish(platform::Object*, const EventArgs*) {
  ControlsSystem::OnPress.Add(Orvelkit::EventSystem::SenderHandler::Bind<&SessionStarter::HandlePress>(this));
}

void BattlePauseManager::Awake() {
  if (_onStageFinish) _onStageFinish->Subscribe<&BattlePauseManager::HandleStageFinish>(this);
  if (_onStageStart) _onStageStart->Subscribe<&BattlePauseManager::HandleStageStart>(this);
}

void BattlePauseManager::OnDestroy() {
  if (_onStageFinish) _onStageFinish->Unsubscribe<&BattlePauseManager::HandleStageFinish>(this);
  if (_onStageStart) _onStageStart->Unsubscribe<&BattlePauseManager::HandleStageStart>(this);
}

// While the stage manager's `pause` is set, its spawn routines wait and hits on the player are
// ignored, so a stage that has just been lost cannot be lost a second time.
void BattlePauseManager::HandleStageFinish(platform::Object*, const Events::StageFinishData&) {
  _stageManager->SetPause(true);
  _movementComponent->SetEnabled(false);
  _shootComponent->SetEnabled(false);
}

// Begin raises stage start after starting its routines. Those wait a second before they first look
// at `pause`, which gives this handler time to lift the pause left by the previous stage.
void BattlePauseManager::HandleStageStart(platform::Object*, const EventArgs*) {
  _movementComponent->SetEnabled(true);
  _shootComponent->SetEnabled(true);
  _stageManager->SetPause(false);
}

}  // namespace Halvorn
