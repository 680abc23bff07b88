#pragma once
// Tower: one cannon tower's aim. It takes one target at a time (the first
// enemy that enters the field while it is idle; after that target dies, the
// boss if there is one, else a random living enemy), snaps the barrel towards
// it every frame, announces when it has a target and when it lost it, and
// swings the barrel back to rest when a stage ends.
//
// A tower whose barrel object is not active in the scene (kept hidden by the
// progress rules) ignores enemies and never takes a target. Enemy events are
// listened to only between a stage start and its finish; a reselection still
// pending when the stage finishes is dropped, so no tower aims after the end.
//
// The target is held with a check on its object: an enemy object that was
// destroyed without its event counts as no target.

#include "framework/events/orvel_event.h"
#include "game/enemies/enemy_contract.h"
#include "game/stage/events/game_events.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace Halvorn {

class StageManager;

class Tower : public platform::Behaviour {
 public:
  // The aim point sits this far below the target's position.
  static constexpr float AIM_OFFSET_Y = -0.35f;
  // The barrel swings back at this many degrees per second of game time...
  static constexpr float RETURN_SPEED = 25.0f;
  // ...until its local Euler angles are this close to rest, then snaps.
  static constexpr float RETURN_SNAP = 5.0f;

  platform::Ref<platform::Transform> _barrel;
  platform::Ref<platform::Transform> _startPoint;
  platform::Ref<StageManager> _stageManager;
  platform::Ref<Events::OnEnemyCreate> _onEnemyOnField;
  platform::Ref<Events::OnEnemyDestroy> _onEnemyDestroy;
  platform::Ref<Events::OnEnemyDestroy> _onBossDestroy;
  platform::Ref<Events::OnStageStart> _onStageStart;
  platform::Ref<Events::OnStageFinish> _onStageFinish;

  // Sender: the tower; arguments: null.
  Orvelkit::EventSystem::SenderEvent OnTargetSet;
  Orvelkit::EventSystem::SenderEvent OnTargetDestroy;

  // The barrel's local Euler angles, degrees in [0, 360).
  platform::Vector3 Rotation() const;
  // From the tower to the aim point; zero without a target.
  platform::Vector2 Direction() const;
  // The muzzle's world position.
  platform::Vector2 StartPosition() const;
  // Euler angles (about z only) that point the barrel's up axis at the aim
  // point: 0 straight up, negative to the right, positive to the left. The
  // angle to the tower's right axis is unsigned, so an aim point below the
  // tower's horizon is aimed at as if mirrored above it.
  platform::Vector3 TargetRotation() const;

  // The current target, or null.
  IEnemy* Target() const;
  bool IsReturning() const { return static_cast<bool>(returnRoutine); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  using EventArgs = Orvelkit::EventSystem::EventArgs;
  void HandleStageStart(platform::Object* sender, const EventArgs* args);
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);
  void HandleEnemyCreate(platform::Object* sender, const Events::EnemyCreateData& data);
  void HandleEnemyDestoy(platform::Object* sender, const Events::EnemyDestroyData& data);
  void SubscribeEnemies(bool subscribe);

  platform::Routine WaitAndSelectTarget();
  void SelectTarget();
  platform::Routine ReturtDefaultRotation();
  bool BarrelActive() const;
  void SetTarget(IEnemy* enemy);
  void ClearTarget();

  IEnemy* target = nullptr;
  platform::Ref<platform::Object> targetObject;
  platform::RoutineHandle returnRoutine;
  platform::RoutineHandle selectRoutine;
  bool enemiesSubscribed = false;
};

}  // namespace Halvorn
