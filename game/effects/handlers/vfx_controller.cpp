/*
 * Places a pooled burst effect where an enemy, a boss or a coin ends. Each handler takes a
 * position through SenderPosition and hands a template to Place, which obtains an effect by the
 * template's name, sets it there and plays it. The effect's OnFinish then leads to
 * HandleVFXFinish, which returns it to the pool. A missing position, template or pool is logged
 * and the effect skipped.
 */
#include "game/effects/handlers/vfx_controller.h"

#include <exception>

#include "game/enemies/boss.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace Halvorn {

namespace {
// The world position of a sending component, or of the record's enemy when
// the sender is not one (a raise from code that passed no component).
bool SenderPosition(platform::Object* sender, const AbstractEnemy* fallback, platform::Vector3& out) {
  if (auto* component = dynamic_cast<platform::Component*>(sender); component && component->IsAlive()) {
    out = component->transform()->Position();
    return true;
  }
  // Reached also when the sender is a component that is no longer alive.
  if (fallback && fallback->IsAlive()) {
    out = fallback->transform()->Position();
    return true;
  }
  // Nothing was written to out, so callers must not use it after false.
  return false;
}
}  // namespace

void VFXController::OnEnable() {
  if (_onEnemyDestroy) _onEnemyDestroy->Subscribe<&VFXController::HandleEnemyDestroy>(this);
  if (_onBossDestroy) _onBossDestroy->Subscribe<&VFXController::HandleEnemyDestroy>(this);
  if (_onCoinBlast) _onCoinBlast->Subscribe<&VFXController::HandleCoinBlast>(this);
}

void VFXController::OnDisable() {
  if (_onEnemyDestroy) _onEnemyDestroy->Unsubscribe<&VFXController::HandleEnemyDestroy>(this);
  if (_onBossDestroy) _onBossDestroy->Unsubscribe<&VFXController::HandleEnemyDestroy>(this);
  if (_onCoinBlast) _onCoinBlast->Unsubscribe<&VFXController::HandleCoinBlast>(this);
}

void VFXController::HandleEnemyDestroy(platform::Object* sender, const Events::EnemyDestroyData& data) {
  // The sender's type decides, not the event: a Boss reported through _onEnemyDestroy still gets
  // the boss effect.
  const bool boss = dynamic_cast<Boss*>(sender) != nullptr;
  platform::Vector3 position;
  if (!SenderPosition(sender, data.Enemy(), position)) {
    platform::Log::Error("VFXController: an enemy left the field without a position; no effect placed.");
    return;
  }
  Place(boss ? _iceBossBurstFX : _enemyBurstFX, position);
}

void VFXController::HandleCoinBlast(platform::Object* sender, const EventArgs*) {
  platform::Vector3 position;
  if (!SenderPosition(sender, nullptr, position)) {
    platform::Log::Error("VFXController: a coin blast came without a coin; no effect placed.");
    return;
  }
  Place(_coinBlastFX, position);
}

void VFXController::Place(const platform::Ref<VisualFX>& tmpl, const platform::Vector3& position) {
  if (!_pool || !tmpl) {
    platform::Log::Error("VFXController on '" + gameObject()->Name() + "': " +
                         (_pool ? "an effect template" : "_pool") + " is not assigned; no effect placed.");
    return;
  }
  VisualFX* effect = nullptr;
  try {
    // The template's object name is the pool key, so the pool must know a template of that name.
    effect = _pool->Obtain(tmpl->gameObject()->Name());
  } catch (const std::exception& e) {
    // The pool's own message names the template; the raise must go on.
    platform::Log::Error(std::string("VFXController: ") + e.what());
    return;
  }
  effect->Construct(position);
  effect->Play();
  effect->OnFinish.Add(Orvelkit::EventSystem::SenderHandler::Bind<&VFXController::HandleVFXFinish>(this));
}

void VFXController::HandleVFXFinish(platform::Object* sender, const EventArgs*) {
  auto* effect = dynamic_cast<VisualFX*>(sender);
  if (!effect) return;
  // Removed before the release, as Place adds the handler again the next time this effect is used.
  effect->OnFinish.Remove(Orvelkit::EventSystem::SenderHandler::Bind<&VFXController::HandleVFXFinish>(this));
  if (_pool) _pool->Release(effect);
}

}  // namespace Halvorn
