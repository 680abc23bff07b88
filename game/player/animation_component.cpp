/*
 * Turns movement and shooting states into animator flags, sprite mirroring and chest playback
 * speed, and runs the blink. OnEnable collects the sprite renderers and sibling components,
 * applies the current states directly, and then listens for changes; the first Update after that
 * applies the states once more. Blinking is a routine that shares its progress and duration fields
 * with Blink, which is how a new call can extend a running blink. Mirroring and blinking both work
 * on the same renderer list.
 */
#include "game/player/animation_component.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace Halvorn {

using platform::Color;

namespace {
using MovementHandler = platform::Event<MovementComponent::States>::Handler;
using ShootingHandler = platform::Event<ShootComponent::States>::Handler;

void SetIdle(const platform::Ref<platform::Animator>& animator, bool idle) {
  if (platform::Animator* a = animator.Get()) a->SetBool(AnimationComponent::IDLE_PARAM, idle);
}

// A missing animator or renderer is skipped, so the list may hold fewer than two entries and loops
// over it must not rely on fixed indices.
void AddRenderer(std::vector<platform::Ref<platform::SpriteRenderer>>& list,
                 const platform::Ref<platform::Animator>& animator) {
  if (platform::Animator* a = animator.Get())
    if (auto* r = a->GetComponent<platform::SpriteRenderer>()) list.emplace_back(r);
}
}  // namespace

void AnimationComponent::OnEnable() {
  // Built once for the component's life: OnEnable runs again after each disable, and would
  // otherwise append the same renderers again.
  if (!rendersBuilt) {
    AddRenderer(renders, _chestAnimator);
    AddRenderer(renders, _legsAnimator);
    rendersBuilt = true;
  }
  if (!movementComponent) movementComponent = GetComponent<MovementComponent>();
  if (!shootComponent) shootComponent = GetComponent<ShootComponent>();
  // The handlers hear only later changes, so whatever state the two components are already in has
  // to be read here.
  ApplyStates();
  if (MovementComponent* movement = movementComponent.Get())
    movement->OnChangeState.Add(MovementHandler::Bind<&AnimationComponent::UpdateMovementState>(this));
  if (ShootComponent* shoot = shootComponent.Get())
    shoot->OnChangeState.Add(ShootingHandler::Bind<&AnimationComponent::HandleShootingStates>(this));
  reapplyStates = true;
}

void AnimationComponent::ApplyStates() {
  if (MovementComponent* movement = movementComponent.Get()) UpdateMovementState(movement->CurrentState());
  if (ShootComponent* shoot = shootComponent.Get()) {
    const bool idle = shoot->CurrentState() != ShootComponent::States::Shooting;
    SetIdle(_chestAnimator, idle);
    SetIdle(_legsAnimator, idle);
  }
}

void AnimationComponent::Update() {
  if (!reapplyStates) return;
  reapplyStates = false;
  ApplyStates();
}

void AnimationComponent::OnDisable() {
  if (MovementComponent* movement = movementComponent.Get())
    movement->OnChangeState.Remove(MovementHandler::Bind<&AnimationComponent::UpdateMovementState>(this));
  if (ShootComponent* shoot = shootComponent.Get())
    shoot->OnChangeState.Remove(ShootingHandler::Bind<&AnimationComponent::HandleShootingStates>(this));
  // Deactivation kills the blinking routine mid-fade: put the sprites back to
  // opaque so the character does not come back half transparent.
  if (!gameObject()->ActiveInHierarchy()) {
    StopCoroutine(blinkingRoutine);
    blinkingRoutine.Reset();
    SetColor(Color::White());
  }
}

void AnimationComponent::UpdateMovementState(MovementComponent::States state) {
  using States = MovementComponent::States;
  SetIdle(_legsAnimator, state == States::Idle);
  if (_invertOnMove == InvertSides::None || state == States::Idle) return;
  // With Left, MoveLeft gives true == true, so the sprites are flipped, and MoveRight gives false
  // == true, so they are not. With Right, MoveLeft gives true == false (not flipped) and MoveRight
  // gives false == false (flipped).
  const bool flip = (state == States::MoveLeft) == (_invertOnMove == InvertSides::Left);
  for (const auto& r : renders)
    if (platform::SpriteRenderer* renderer = r.Get()) renderer->SetFlipX(flip);
}

void AnimationComponent::HandleShootingStates(ShootComponent::States state) {
  if (platform::Animator* chest = _chestAnimator.Get()) {
    if (_shootingSpeed && shootComponent) {
      // An initial value of 2 and a delay of 0.25 give 1 / 2 / 0.25 = 2, double speed; halving the
      // delay doubles it again. The speed is worked out only when a shooting notification arrives,
      // so a changed delay shows from the next one.
      const float speed = 1.0f / static_cast<float>(_shootingSpeed->InitialValue()) / shootComponent->Delay();
      // A zero initial value or delay has no playback speed; keep the last one.
      if (std::isfinite(speed) && speed >= 0.0f) chest->SetSpeed(speed);
    }
    chest->SetBool(IDLE_PARAM, state != ShootComponent::States::Shooting);
  }
}

bool AnimationComponent::IsBlinking() const { return IsRoutineRunning(blinkingRoutine); }

void AnimationComponent::Blink(float duration) {
  // Set before the routine check: a running routine reads both fields on its next pass and so
  // carries on with the new count.
  blinkingProgress = 0.0f;
  blinkingDuration = duration;
  // An inactive character has nothing to show; its colours are already reset.
  if (!IsRoutineRunning(blinkingRoutine) && gameObject()->ActiveInHierarchy())
    blinkingRoutine = StartCoroutine(Blinking());
}

platform::Routine AnimationComponent::Blinking() {
  Color color = Color::White();
  float target = 0.0f;
  while (blinkingProgress < blinkingDuration && gameObject()->ActiveInHierarchy()) {
    color.a = platform::Mathf::MoveTowards(color.a, target, BLINK_SPEED * platform::Time::DeltaTime());
    // The fade turns at 0.95 and 0.05, short of the full range. At 5 per second, falling from 1 to
    // 0.05 takes about 0.19 s, after which the target becomes 1 and the alpha climbs again.
    if (color.a >= 0.95f) {
      target = 0.0f;
    } else if (color.a <= 0.05f) {
      target = 1.0f;
    }
    SetColor(color);
    co_await platform::WaitForEndOfFrame{};
    // Time is counted after the wait, so on an active character even a very short positive
    // duration shows at least one faded step.
    blinkingProgress += platform::Time::DeltaTime();
  }
  // The loop can end at any alpha, so full opacity is restored explicitly.
  SetColor(Color::White());
  blinkingRoutine.Reset();
}

void AnimationComponent::SetColor(Color color) {
  for (const auto& r : renders)
    if (platform::SpriteRenderer* renderer = r.Get()) renderer->SetColor(color);
}

}  // namespace Halvorn
