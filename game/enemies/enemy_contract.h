#pragma once
// How the rest of the game sees an enemy, common or boss: its size class, its
// health component, and the base both enemy kinds derive from.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace Halvorn {

// A destroyed enemy splits one step down; Small does not split.
enum class Sizes : int32_t { Small = 0, Medium = 1, Large = 2, Huge = 3 };

// Health and size of one enemy. Health may go below zero; nothing clamps it.
class EnemyCharacteristics : public platform::Behaviour {
 public:
  int _health = 0;
  int _maxHealth = 0;
  Sizes _size = Sizes::Small;

  int Health() const { return _health; }
  void SetHealth(int health) { _health = health; }
  int MaxHealth() const { return _maxHealth; }
  Sizes Size() const { return _size; }
  void SetSize(Sizes size) { _size = size; }
  // Health and maximum health to `health`.
  void SetValues(int health, Sizes size) {
    _health = health;
    _maxHealth = health;
    _size = size;
  }
};

class IEnemy {
 public:
  virtual ~IEnemy() = default;
  virtual EnemyCharacteristics* Characteristics() const = 0;
  // x and y of the enemy's world position.
  virtual platform::Vector2 Position() const = 0;
  // Takes the enemy out of play without a kill.
  virtual void Remove() = 0;
};

class AbstractEnemy : public platform::Behaviour, public IEnemy {
 public:
  static constexpr const char* GROUND_TAG = "Ground";
  static constexpr const char* WALL_TAG = "Wall";
  static constexpr const char* PLAYER_TAG = "Player";
  // Projectiles are recognised by a tag that contains this.
  static constexpr const char* PROJECTILE_TAG = "Projectile";

  platform::Ref<EnemyCharacteristics> _characteristics;

  // Local notifications for the animation driver; raised only when attached.
  platform::Event<> OnGetDamage;
  platform::Event<> OnPrepare;
  platform::Event<> OnDestroy;
  platform::Event<> OnCollisionWithCastleWall;
  platform::Event<> OnForwardWalk;
  platform::Event<> OnSideWalk;

  EnemyCharacteristics* Characteristics() const override { return _characteristics.Get(); }
  platform::Vector2 Position() const override;
  // True from Destroy until the next Construct.
  bool Destroyed() const { return destroyed; }

  virtual void Construct(int health, Sizes size, platform::Vector2 position, platform::Vector2 startDirection,
                         bool onField) = 0;
  // Kills the enemy: the derived class raises its destroyed event with Destroyed true.
  virtual void Destroy() = 0;

 protected:
  void SetDestroyed(bool value) { destroyed = value; }

 private:
  bool destroyed = false;
};

}  // namespace Halvorn
