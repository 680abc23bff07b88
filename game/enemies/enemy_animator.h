#pragma once
// EnemyAnimator: turns an enemy's local notifications into the parameters of
// its body and shadow state machines and plays the stun stars after a
// ground contact. Every movement change hides the stars.
//
// It attaches to the enemy on creation (not before its first frame): the
// pool hands an enemy out and Construct calls back at once, before any Start
// could run, and the first walk must already be shown. The attachments last
// for the component's life, across pool cycles.

#include <string_view>

#include "game/enemies/enemy_contract.h"
#include "platform/core/object.h"

namespace platform {
class Animator;
}

namespace Halvorn {

class VisualFX;

class EnemyAnimator : public platform::Behaviour {
 public:
  static constexpr std::string_view DESTORY_TRIGGER = "OnDestroy";
  static constexpr std::string_view COLLISION_TRIGGER = "OnCollision";
  static constexpr std::string_view FORWARD = "WalkForward";
  static constexpr std::string_view SIDE = "WalkSide";

  platform::Ref<AbstractEnemy> _enemy;
  platform::Ref<platform::Animator> _animator;        // the body's
  platform::Ref<platform::Animator> _shadowAnimator;  // the shadow's
  platform::Ref<VisualFX> _stunFX;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Attaches the handlers to the enemy's notifications; the boss's animator adds its own.
  virtual void Subscribe();
  virtual void Unsubscribe();

  void SetMovement(bool forward, bool side);
  void HandlePrepare();
  void HandleSideWalk();
  void HandleForwardWalk();
  void HandleDestroy();
  void HandleCollision();

 private:
  void SetTriggerOnBoth(std::string_view trigger);
  AbstractEnemy* subscribed = nullptr;
};

}  // namespace Halvorn
