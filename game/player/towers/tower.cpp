#include "game/player/towers/tower.h"

#include "framework/extensions/list_extensions.h"
#include "game/stage/stage_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace Halvorn {

using platform::Vector2;
using platform::Vector3;

namespace {
// Enemies are components: their object tells whether they still exist.
platform::Object* ObjectOf(IEnemy* enemy) { return dynamic_cast<platform::Object*>(enemy); }
}  // namespace

Vector3 Tower::Rotation() const { return _barrel->LocalEulerAngles(); }

IEnemy* Tower::Target() const { return target && targetObject ? target : nullptr; }

Vector2 Tower::Direction() const {
  IEnemy* t = Target();
  if (!t) return Vector2::Zero();
  const Vector2 aim = t->Position() + Vector2(0.0f, AIM_OFFSET_Y);
  return aim - transform()->Position().XY();
}

Vector2 Tower::StartPosition() const { return _startPoint->Position().XY(); }

Vector3 Tower::TargetRotation() const {
  const float angle = Vector2::Angle(Direction(), transform()->Right().XY()) - 90.0f;
  return {0.0f, 0.0f, angle};
}

bool Tower::BarrelActive() const { return _barrel && _barrel->gameObject()->ActiveInHierarchy(); }

void Tower::SetTarget(IEnemy* enemy) {
  target = enemy;
  targetObject = ObjectOf(enemy);
  OnTargetSet.Invoke(this, nullptr);
}

void Tower::ClearTarget() {
  target = nullptr;
  targetObject = nullptr;
}

void Tower::OnEnable() {
  if (_onStageStart) _onStageStart->Subscribe<&Tower::HandleStageStart>(this);
  if (_onStageFinish) _onStageFinish->Subscribe<&Tower::HandleStageFinish>(this);
}

void Tower::OnDisable() {
  if (_onStageStart) _onStageStart->Unsubscribe<&Tower::HandleStageStart>(this);
  if (_onStageFinish) _onStageFinish->Unsubscribe<&Tower::HandleStageFinish>(this);
}

// The stage window's subscriptions outlive a disable, as they would in a
// stage; the assets outlive the scene, so they go with the tower.
void Tower::OnDestroy() { SubscribeEnemies(false); }

void Tower::SubscribeEnemies(bool subscribe) {
  if (subscribe == enemiesSubscribed) return;
  enemiesSubscribed = subscribe;
  if (subscribe) {
    if (_onEnemyOnField) _onEnemyOnField->Subscribe<&Tower::HandleEnemyCreate>(this);
    if (_onEnemyDestroy) _onEnemyDestroy->Subscribe<&Tower::HandleEnemyDestoy>(this);
    if (_onBossDestroy) _onBossDestroy->Subscribe<&Tower::HandleEnemyDestoy>(this);
  } else {
    if (_onEnemyOnField) _onEnemyOnField->Unsubscribe<&Tower::HandleEnemyCreate>(this);
    if (_onEnemyDestroy) _onEnemyDestroy->Unsubscribe<&Tower::HandleEnemyDestoy>(this);
    if (_onBossDestroy) _onBossDestroy->Unsubscribe<&Tower::HandleEnemyDestoy>(this);
  }
}

void Tower::HandleStageStart(platform::Object*, const EventArgs*) {
  SubscribeEnemies(true);
  if (returnRoutine) {
    StopCoroutine(returnRoutine);
    returnRoutine.Reset();
  }
}

void Tower::HandleStageFinish(platform::Object*, const Events::StageFinishData&) {
  SubscribeEnemies(false);
  if (selectRoutine) {
    StopCoroutine(selectRoutine);
    selectRoutine.Reset();
  }
  if (!BarrelActive()) return;
  if (returnRoutine) StopCoroutine(returnRoutine);
  returnRoutine.Reset();
  returnRoutine = StartCoroutine(ReturtDefaultRotation());
  if (!IsRoutineRunning(returnRoutine)) returnRoutine.Reset();  // already at rest
  ClearTarget();
  OnTargetDestroy.Invoke(this, nullptr);
}

void Tower::HandleEnemyCreate(platform::Object*, const Events::EnemyCreateData& data) {
  if (!BarrelActive() || Target() || !data.Enemy()) return;
  SetTarget(data.Enemy());
}

void Tower::HandleEnemyDestoy(platform::Object*, const Events::EnemyDestroyData& data) {
  if (!BarrelActive()) return;
  if (!target || static_cast<IEnemy*>(data.Enemy()) != target) return;
  ClearTarget();
  OnTargetDestroy.Invoke(this, nullptr);
  if (selectRoutine) StopCoroutine(selectRoutine);
  selectRoutine = StartCoroutine(WaitAndSelectTarget());
}

platform::Routine Tower::WaitAndSelectTarget() {
  // Every other handler of this destruction runs first (the stage manager
  // takes the enemy off its list).
  co_await platform::WaitForEndOfFrame{};
  selectRoutine.Reset();
  SelectTarget();
}

void Tower::SelectTarget() {
  if (!_stageManager) return;
  if (IEnemy* boss = _stageManager->Boss()) {
    SetTarget(boss);
    return;
  }
  const std::vector<IEnemy*>& enemies = _stageManager->Enemies();
  if (enemies.empty()) return;
  SetTarget(Orvelkit::Extensions::ListExtensions::RandomItem(enemies));
}

void Tower::Update() {
  if (Target()) _barrel->SetLocalEulerAngles(TargetRotation());
}

platform::Routine Tower::ReturtDefaultRotation() {
  while (_barrel) {
    if (_barrel->LocalEulerAngles().Magnitude() <= RETURN_SNAP) break;
    const float z = _barrel->RotationZ();
    const float step = RETURN_SPEED * platform::Time::DeltaTime();
    _barrel->SetEulerAngles({0.0f, 0.0f, platform::Mathf::MoveTowardsAngle(z, 0.0f, step)});
    co_await platform::WaitForEndOfFrame{};
  }
  if (_barrel) _barrel->SetLocalEulerAngles(Vector3::Zero());
  returnRoutine.Reset();
}

}  // namespace Halvorn
