#pragma once
// GameEntity: the base of the persistent data assets (money, scores, stage
// number, characteristics, towers). Each keeps its main value in the engine's
// preferences store under _key.
//
// The pattern every entity follows: a value is read from the store the first
// time it is asked for (or a default when the store has none) and cached for
// the run; every change is cached and written to the store at once. Reading
// never writes. An entity without a key would share the "" entry with every
// other keyless entity, so its values live in memory only, and that is logged.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace Halvorn {

class GameEntity : public platform::DataAsset {
 public:
  explicit GameEntity(std::string name = {}) : platform::DataAsset(std::move(name)) {}
  ~GameEntity() override = 0;

  std::string _key;

  const std::string& Key() const { return _key; }

 protected:
  // The cached value, filled from the store under `key` on first use.
  int ReadCached(std::optional<int>& cache, std::string_view key, int defaultValue) const;
  // Fills the cache first if it is empty, then caches and stores `value`.
  void WriteCached(std::optional<int>& cache, std::string_view key, int defaultValue, int value) const;

  // 64-bit results of the entities' sums, saturated into the stored type.
  static int ClampToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
  }

 private:
  bool UsableKey(std::string_view key) const;
  mutable bool keylessLogged = false;
};

}  // namespace Halvorn
