/*
 * Maps game events to sound groups. Start and OnDestroy both run Wire, whose one list of asset and
 * handler pairs serves for subscribing and unsubscribing alike, so the two cannot drift apart;
 * each handler then plays the group named beside its asset.
 */
#include "game/effects/handlers/global_event_sounds.h"

#include "platform/audio/audio_manager.h"

namespace Halvorn {

template <bool Subscribe>
void GlobalEventSounds::Wire() {
  auto wire = [](auto& asset, auto handler) {
    if (!asset) return;
    // Chosen at compile time, so each instantiation of Wire holds just one of the two calls.
    if constexpr (Subscribe) {
      asset->Subscribe(handler);
    } else {
      asset->Unsubscribe(handler);
    }
  };
  using Empty = Orvelkit::EventSystem::EmptyEvent::Handler;
  // Bind builds a fresh handler on each run, so removal relies on the same method and object
  // matching the one added.
  wire(_onSessionStart, Empty::Bind<&GlobalEventSounds::HandleSessionStart>(this));
  wire(_onSessionFinish, Empty::Bind<&GlobalEventSounds::HandleSessionFinish>(this));
  wire(_onStageFinish, Events::OnStageFinish::Handler::Bind<&GlobalEventSounds::HandleStageFinish>(this));
  wire(_onShoot, Empty::Bind<&GlobalEventSounds::HandleShoot>(this));
  wire(_onPlayerGetDamage, Events::OnPlayerGetDamage::Handler::Bind<&GlobalEventSounds::HandleGetDamage>(this));
  wire(_onEnemyDestroy, Events::OnEnemyDestroy::Handler::Bind<&GlobalEventSounds::HandleEnemyDestroy>(this));
}

void GlobalEventSounds::Start() {
  Wire<true>();
  subscribed = true;
}

void GlobalEventSounds::OnDestroy() {
  // An object destroyed before its Start has nothing to remove.
  if (subscribed) Wire<false>();
}

void GlobalEventSounds::HandleSessionStart(platform::Object*, const EventArgs*) {
  platform::AudioManager::Play(_sessionStartSound);
}
void GlobalEventSounds::HandleSessionFinish(platform::Object*, const EventArgs*) {
  platform::AudioManager::Play(_sessionFinishSound);
}
void GlobalEventSounds::HandleStageFinish(platform::Object*, const Events::StageFinishData&) {
  platform::AudioManager::Play(_stageFinishSound);
}
void GlobalEventSounds::HandleShoot(platform::Object*, const EventArgs*) { platform::AudioManager::Play(_shootSound); }
void GlobalEventSounds::HandleGetDamage(platform::Object*, const int&) {
  platform::AudioManager::Play(_playerGetDamageSound);
}
void GlobalEventSounds::HandleEnemyDestroy(platform::Object*, const Events::EnemyDestroyData&) {
  platform::AudioManager::Play(_enemyDestorySound);
}

}  // namespace Halvorn
