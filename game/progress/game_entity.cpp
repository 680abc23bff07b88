/*
 * Puts a per-value cache in front of the preferences store; reads and writes both pass the key
 * check, so a keyless entity never reaches the store.
 */
#include "game/progress/game_entity.h"

#include "platform/core/log.h"
#include "platform/core/preferences_store.h"

namespace Halvorn {

// The destructor is pure virtual but still needs a body, because derived destructors call it.
GameEntity::~GameEntity() = default;

bool GameEntity::UsableKey(std::string_view key) const {
  if (!key.empty()) return true;
  if (!keylessLogged) {
    keylessLogged = true;
    platform::Log::Error("Entity '" + Name() +
                         "' has no preferences key; its values are kept for this run only.");
  }
  return false;
}

int GameEntity::ReadCached(std::optional<int>& cache, std::string_view key, int defaultValue) const {
  // A default is cached like a stored value, so the store is asked at most once per cache.
  if (!cache) cache = UsableKey(key) ? platform::PlayerPrefs::GetInt(key, defaultValue) : defaultValue;
  return *cache;
}

void GameEntity::WriteCached(std::optional<int>& cache, std::string_view key, int defaultValue, int value) const {
  ReadCached(cache, key, defaultValue);
  cache = value;
  if (UsableKey(key)) platform::PlayerPrefs::SetInt(key, value);
}

}  // namespace Halvorn
