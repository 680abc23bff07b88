/*
 * Runs a coin's life from Init to its end, which comes by touch, by a stage or session event, or
 * by expiry. `started` marks a life in progress and lets the first end win: later ones find it
 * false and return. Touch and events pay through AddMoney, while expiry calls Destroy directly and
 * pays nothing. Destroy ends the life without deleting the object, so Init can start the same coin
 * again.
 */
#include "game/coins/coin.h"

#include <string>

#include "game/progress/currency.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/tween_alpha.h"

namespace Halvorn {

void Coin::Awake() {
  rigidbody = GetComponent<platform::Rigidbody2D>();
  spriteRenderer = GetComponent<platform::SpriteRenderer>();
}

void Coin::OnDestroy() {
  // The event assets outlive the scene: never leave them a handler on a dead coin.
  Unsubscribe();
}

void Coin::OnDisable() {
  if (expiryRoutine) StopCoroutine(expiryRoutine);
  expiryRoutine.Reset();
}

void Coin::Construct(const platform::Vector3& position, int coinWorth) {
  transform()->SetPosition({position.x, position.y, 0.0f});
  // Two draws in this order: a seed replays the same throw.
  const float vx = platform::Random::Range(-THROW_SPEED, THROW_SPEED);
  const float vy = platform::Random::Range(-THROW_SPEED, THROW_SPEED);
  if (rigidbody) rigidbody->SetVelocity({vx, vy});
  Init(coinWorth);
}

void Coin::Init(int coinWorth) {
  if (!tweenAlpha) tweenAlpha = GetComponent<platform::TweenAlpha>();
  // A fade from an earlier life may have left the coin transparent: the tween is stopped first,
  // then the full colour restored.
  if (tweenAlpha) tweenAlpha->SetEnabled(false);
  if (spriteRenderer) spriteRenderer->SetColor(platform::Color::White());
  if (coinWorth < 0) {
    platform::Log::Warning("Coin '" + gameObject()->Name() + "' was given a negative worth (" +
                           std::to_string(coinWorth) + "); it is worth 0.");
    coinWorth = 0;
  }
  worth = coinWorth;
  if (started) {
    // Started again without an end: the old life's waits must not act on the new one.
    if (expiryRoutine) StopCoroutine(expiryRoutine);
    // The handlers may still be attached here; Subscribe then does nothing, so none is added
    // twice.
    StopPickup();
  }
  Subscribe();
  started = true;
  expiryRoutine = StartCoroutine(AutoDisappear());
}

void Coin::Destroy() {
  if (!started) return;
  // Cleared before the event, so a handler that calls back into Destroy or AddMoney returns at
  // once.
  started = false;
  OnCoinDestroy.Invoke(this, nullptr);
  Unsubscribe();
}

void Coin::OnTriggerEnter2D(platform::Collider2D* other) {
  if (other && other->CompareTag(PLAYER_TAG)) AddMoney();
}

void Coin::AddMoney() {
  if (!started) return;
  // Copied because Destroy raises OnCoinDestroy: a handler that starts the coin again would
  // overwrite `worth` before the pickup event is sent.
  const int paid = worth;
  if (_money) {
    _money->Add(paid);
  } else {
    platform::Log::Error("Coin '" + gameObject()->Name() + "' has no money counter; its worth is lost.");
  }
  Destroy();
  if (_onPickUp) _onPickUp->Invoke(this, paid);
}

void Coin::Subscribe() {
  if (subscribed) return;
  if (_onStageFinish) _onStageFinish->Subscribe<&Coin::HandleStageFinish>(this);
  if (_onStageStart) _onStageStart->Subscribe<&Coin::HandleStageStart>(this);
  if (_onSessionFinish) _onSessionFinish->Subscribe<&Coin::HandleSessionFinish>(this);
  subscribed = true;
}

void Coin::Unsubscribe() {
  if (!subscribed) return;
  if (_onStageFinish) _onStageFinish->Unsubscribe<&Coin::HandleStageFinish>(this);
  if (_onStageStart) _onStageStart->Unsubscribe<&Coin::HandleStageStart>(this);
  if (_onSessionFinish) _onSessionFinish->Unsubscribe<&Coin::HandleSessionFinish>(this);
  subscribed = false;
}

void Coin::StopPickup() {
  if (pickupRoutine) StopCoroutine(pickupRoutine);
  pickupRoutine.Reset();
}

platform::Routine Coin::AutoDisappear() {
  co_await platform::WaitForSeconds{EXPIRY_DELAY};
  if (tweenAlpha) {
    tweenAlpha->ResetToBeginning();
    tweenAlpha->SetEnabled(true);
    tweenAlpha->PlayForward();
  } else if (!reportedNoTween) {
    reportedNoTween = true;
    platform::Log::Warning("Coin '" + gameObject()->Name() + "' has no alpha tween; it disappears without fading.");
  }
  // The coin can still be collected while it fades.
  co_await platform::WaitForSeconds{DISAPPEAR_DELAY};
  // The handle is dropped first, so nothing that Destroy sets off tries to stop the routine that
  // is running; WaitAndPickup does the same before it pays.
  expiryRoutine.Reset();
  Destroy();
}

platform::Routine Coin::WaitAndPickup() {
  co_await platform::WaitForSeconds{STAGE_FINISH_PICKUP};
  pickupRoutine.Reset();
  AddMoney();
}

void Coin::HandleStageFinish(platform::Object*, const Events::StageFinishData&) {
  // A repeated finish restarts the wait instead of leaving two running.
  StopPickup();
  pickupRoutine = StartCoroutine(WaitAndPickup());
}

void Coin::HandleStageStart(platform::Object*, const Orvelkit::EventSystem::EventArgs*) {
  // The new stage does not wait for a pending pickup: it is cancelled and the coin pays now.
  StopPickup();
  AddMoney();
}

void Coin::HandleSessionFinish(platform::Object*, const Orvelkit::EventSystem::EventArgs*) {
  StopPickup();
  AddMoney();
}

}  // namespace Halvorn
