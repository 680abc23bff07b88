#pragma once
// AnimationComponent: drives the character's chest and legs animators from
// the movement and shooting states, mirrors both sprites by direction, and
// blinks the character on demand.
//
// The legs run while moving; the chest plays its shooting animation while
// shooting, faster as the volley delay shrinks. Mirroring follows
// _invertOnMove (None: never mirrored); Idle keeps the last mirroring.
// Blink(duration) fades both sprites in and out for `duration` seconds of game
// time; a Blink during a blink restarts the count with the new duration in
// the same routine.

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/player/movement_component.h"
#include "game/player/shoot_component.h"
#include "game/progress/characteristic.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"

namespace Halvorn {

class AnimationComponent : public platform::Behaviour {
 public:
  enum class InvertSides : int32_t { Left = 0, Right = 1, None = 2 };

  static constexpr std::string_view IDLE_PARAM = "IsIdle";
  // Alpha change per second of game time while blinking.
  static constexpr float BLINK_SPEED = 5.0f;

  // Each animator's object also carries the SpriteRenderer it drives.
  platform::Ref<platform::Animator> _chestAnimator;
  platform::Ref<platform::Animator> _legsAnimator;
  InvertSides _invertOnMove = InvertSides::None;
  platform::Ref<Characteristic> _shootingSpeed;

  // Starts or restarts the blinking for `duration` seconds of game time.
  void Blink(float duration);
  bool IsBlinking() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ApplyStates();
  void UpdateMovementState(MovementComponent::States state);
  void HandleShootingStates(ShootComponent::States state);
  platform::Routine Blinking();
  void SetColor(platform::Color color);

  std::vector<platform::Ref<platform::SpriteRenderer>> renders;  // chest, then legs
  bool rendersBuilt = false;
  platform::Ref<MovementComponent> movementComponent;
  platform::Ref<ShootComponent> shootComponent;
  float blinkingProgress = 0.0f;
  float blinkingDuration = 0.0f;
  platform::RoutineHandle blinkingRoutine;
  // Animators start over when they are enabled, which on activation happens
  // after this component's OnEnable (children come after their parent): the
  // states are applied again in the first Update.
  bool reapplyStates = false;
};

}  // namespace Halvorn
