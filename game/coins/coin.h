#pragma once
// Coin: the in-world money drop, a pooled object (rigid body, solid collider
// on the coin layer, trigger, sprite renderer, alpha tween).
//
// Started by Construct (placed and thrown) or Init (the thrower places it),
// a coin pays its worth into _money once, when the "Player" touches it, or
// 1.25 s after a stage finish, or at once when a new stage starts or the
// session finishes first. Left alone it fades from 5 s and ends unpaid at 8 s.
// Every end raises OnCoinDestroy (its owner releases it to its pool, which
// deactivates it) and drops the stage subscriptions.
//
// A start pays at most once and ends at most once: a second touch, a late
// delayed collection or a second Destroy before the next start do nothing.

#include "framework/events/event_types.h"
#include "game/stage/events/game_events.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
class TweenAlpha;
}  // namespace platform

namespace Halvorn {

class Currency;

class Coin : public platform::Behaviour {
 public:
  static constexpr const char* PLAYER_TAG = "Player";
  static constexpr float THROW_SPEED = 0.75f;        // each velocity axis, either way
  static constexpr float EXPIRY_DELAY = 5.0f;        // seconds of game time before the fade
  static constexpr float DISAPPEAR_DELAY = 3.0f;     // seconds of the fade before the end
  static constexpr float STAGE_FINISH_PICKUP = 1.25f;  // seconds after a stage finish

  Currency* _money = nullptr;
  Orvelkit::EventSystem::IntEvent* _onPickUp = nullptr;
  Events::OnStageFinish* _onStageFinish = nullptr;
  Events::OnStageStart* _onStageStart = nullptr;
  Orvelkit::EventSystem::OrvelEvent<>* _onSessionFinish = nullptr;

  // Sender the coin, arguments null: the coin is done.
  Orvelkit::EventSystem::SenderEvent OnCoinDestroy;

  // Places the coin (z = 0), throws it at a random velocity within
  // THROW_SPEED on each axis and starts it.
  void Construct(const platform::Vector3& position, int worth);
  // Starts the coin where it is: opaque again, worth set, listening, expiry running.
  void Init(int worth);
  // Ends the coin without paying.
  void Destroy();

  int Worth() const { return worth; }
  // Between a start and its end.
  bool IsStarted() const { return started; }
  platform::Rigidbody2D* Rigidbody() const { return rigidbody; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;

 private:
  void AddMoney();
  void Subscribe();
  void Unsubscribe();
  void StopPickup();
  platform::Routine AutoDisappear();
  platform::Routine WaitAndPickup();
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);
  void HandleStageStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleSessionFinish(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);

  platform::TweenAlpha* tweenAlpha = nullptr;
  platform::Rigidbody2D* rigidbody = nullptr;
  platform::SpriteRenderer* spriteRenderer = nullptr;
  int worth = 1;
  bool started = false;
  bool subscribed = false;
  bool reportedNoTween = false;
  platform::RoutineHandle expiryRoutine;
  platform::RoutineHandle pickupRoutine;
};

}  // namespace Halvorn
