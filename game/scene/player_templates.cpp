/*
 * Defines what the player's side is made of: templates for the shots and the cannon kernels, and
 * builders for the character and the controls. RegisterPlayerTemplates reads the projectile tuning
 * once and stores recipes in the pools' folders, while BuildCharacter assembles one object
 * directly in the scene. The character is a root with a body and a trigger, two animated children
 * for legs and chest, and components that are linked to each other and to the shared event and
 * characteristic assets before they wake.
 */
#include "game/scene/player_templates.h"

#include <string>

#include "framework/events/event_types.h"
#include "game/player/abstract_projectile.h"
#include "game/player/animation_component.h"
#include "game/player/character.h"
#include "game/player/controls_system.h"
#include "game/player/immortal_component.h"
#include "game/player/movement_component.h"
#include "game/player/projectile_pools.h"
#include "game/player/shoot_component.h"
#include "game/scene/tuning.h"
#include "game/stage/events/game_events.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"

namespace Halvorn {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {
constexpr std::string_view TUNING = "player.json";
constexpr const char* PROJECTILE_TAG = "PlayerProjectile";
constexpr const char* KERNEL_TAG = "CannonProjectile";

// The numbers both projectile kinds share. Their colliders differ in shape, so the collider sizes
// are read separately.
struct ProjectileLook {
  float speed = 10.0f;
  float viewMargin = 0.5f;
  int sortingOrder = 15;
};

// Reads one projectile section by name, so "cannonKernel" gives /cannonKernel/speed and so on. The
// fallbacks repeat the struct's own defaults; change the two together.
ProjectileLook ReadLook(std::string_view section) {
  const std::string base = "/" + std::string(section);
  return {.speed = Tuning::Number(TUNING, base + "/speed", 10.0f),
          .viewMargin = Tuning::Number(TUNING, base + "/viewMargin", 0.5f),
          .sortingOrder = Tuning::Integer(TUNING, base + "/sortingOrder", 15)};
}

// Moved by code only; gravity would otherwise pull kernels fired sideways.
void AddKinematicBody(GameObject& go) {
  auto* body = go.AddComponent<platform::Rigidbody2D>();
  body->SetBodyType(platform::RigidbodyType2D::Kinematic);
  body->SetGravityScale(0.0f);
}

void AddSprite(GameObject& go, const char* sprite, int sortingOrder) {
  auto* renderer = go.AddComponent<platform::SpriteRenderer>();
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(sortingOrder);
}

// The match is exact and case-sensitive: "left" logs a warning and counts as None. A missing entry
// yields the fallback "None" and stays silent.
AnimationComponent::InvertSides ReadInvertSides() {
  const std::string text = Tuning::Text(TUNING, "/character/invertOnMove", "None");
  if (text == "Left") return AnimationComponent::InvertSides::Left;
  if (text == "Right") return AnimationComponent::InvertSides::Right;
  if (text != "None")
    platform::Log::Warning("Tuning player.json/character/invertOnMove '" + text + "' is not Left, Right or None; None is used.");
  return AnimationComponent::InvertSides::None;
}

GameObject* AnimatedPart(const char* name, platform::Transform* parent, const char* sprite, const char* controller,
                         int sortingOrder) {
  GameObject* part = GameObject::Create(name, parent);
  AddSprite(*part, sprite, sortingOrder);
  part->AddComponent<platform::Animator>()->SetController(controller);
  return part;
}
}  // namespace

// The tuning is read here, once, and copied into the lambdas, because they can run after this
// function has returned. A change to player.json after registration therefore doesn't reach new
// projectiles.
void RegisterPlayerTemplates(const GameAssets&) {
  const ProjectileLook shot = ReadLook("projectile");
  const Vector2 shotSize = Tuning::Vector(TUNING, "/projectile/colliderSize", {0.05f, 0.12f});
  platform::Resources::Register(std::string(PlayerProjectilesPool::PLAYER_PROJECTILES_FOLDER),
                                PLAYER_PROJECTILE_TEMPLATE, [shot, shotSize](GameObject& go) {
                                  go.SetTag(PROJECTILE_TAG);
                                  AddKinematicBody(go);
                                  auto* collider = go.AddComponent<platform::BoxCollider2D>();
                                  collider->SetSize(shotSize);
                                  // A trigger, so a hit is reported without pushing the shot or
                                  // its target.
                                  collider->SetIsTrigger(true);
                                  AddSprite(go, "player_projectile", shot.sortingOrder);
                                  auto* projectile = go.AddComponent<PlayerProjectile>();
                                  projectile->_speed = shot.speed;
                                  projectile->_viewMargin = shot.viewMargin;
                                });

  const ProjectileLook kernel = ReadLook("cannonKernel");
  const float kernelRadius = Tuning::Number(TUNING, "/cannonKernel/colliderRadius", 0.04f);
  platform::Resources::Register(std::string(TowerProjectilesPool::TOWER_PROJECTILES_FOLDER), CANNON_KERNEL_TEMPLATE,
                                [kernel, kernelRadius](GameObject& go) {
                                  go.SetTag(KERNEL_TAG);
                                  AddKinematicBody(go);
                                  auto* collider = go.AddComponent<platform::CircleCollider2D>();
                                  // A radius, not a width: the fallback of 0.04 makes a kernel
                                  // 0.08 across.
                                  collider->SetRadius(kernelRadius);
                                  collider->SetIsTrigger(true);
                                  AddSprite(go, "player_cannon_kernel", kernel.sortingOrder);
                                  auto* projectile = go.AddComponent<TowerProjectile>();
                                  projectile->_speed = kernel.speed;
                                  projectile->_viewMargin = kernel.viewMargin;
                                });
}

GameObject* BuildCharacter(const GameAssets& assets, platform::Transform* parent,
                           PlayerProjectilesPool* projectilesPool) {
  // Fields are set before any hook runs; the whole character wakes at the end.
  platform::Engine::Construction build;

  // Used twice, as the position set here and as the Character component's start position, so the
  // two can't drift apart.
  const Vector3 startPos = Tuning::Vector3(TUNING, "/character/startPos", {0.0f, -0.75f, 0.0f});
  const int sortingOrder = Tuning::Integer(TUNING, "/character/sortingOrder", 20);

  GameObject* go = GameObject::Create("Character", parent);
  go->SetTag(ImmortalComponent::PLAYER_TAG);
  go->transform()->SetPosition(startPos);

  // Moved by its transform; enemies' and coins' bodies meet its trigger.
  AddKinematicBody(*go);
  auto* collider = go->AddComponent<platform::BoxCollider2D>();
  collider->SetSize(Tuning::Vector(TUNING, "/character/colliderSize", {0.2f, 0.34f}));
  // Lifts the box by half its height so that it stands on the object's origin: size 0.34 and
  // offset 0.17 cover y = 0 to 0.34, or -0.75 to -0.41 in the world at the fallback start
  // position. A new height needs a new offset.
  collider->SetOffset(Tuning::Vector(TUNING, "/character/colliderOffset", {0.0f, 0.17f}));
  collider->SetIsTrigger(true);

  GameObject* legs = AnimatedPart("Legs", go->transform(), "player_legs", "PlayerLegs", sortingOrder);
  // One order above the legs, so the chest covers them where they overlap.
  GameObject* chest = AnimatedPart("Chest", go->transform(), "player_chest", "PlayerChest", sortingOrder + 1);
  chest->transform()->SetLocalPosition({0.0f, Tuning::Number(TUNING, "/character/legsHeight", 0.14f), 0.0f});

  auto* movement = go->AddComponent<MovementComponent>();
  movement->_speed = Tuning::Number(TUNING, "/character/speed", 1.0f);
  // By default the same span as between the walls' inner faces, but read from player.json, so
  // moving the walls in scene.json leaves it unchanged.
  movement->_bounds._minX = Tuning::Number(TUNING, "/character/minX", -1.0f);
  movement->_bounds._maxX = Tuning::Number(TUNING, "/character/maxX", 1.0f);
  movement->_onStageStart = assets.stageStart;
  movement->_onStageFinish = assets.stageFinish;
  movement->_onSessionFinish = assets.sessionFinish;

  auto* shoot = go->AddComponent<ShootComponent>();
  // An asset, not a number: the animation component below is given the same one, so firing and its
  // animation work from one value.
  shoot->_shootingSpeed = assets.shootingSpeed;
  shoot->_damage = assets.damage;
  shoot->_critChance = assets.critChance;
  shoot->_critDamage = assets.critDamage;
  shoot->_from = Tuning::Vector3(TUNING, "/shooting/muzzle", {0.0f, -0.4f, 0.0f});
  shoot->_desination = Tuning::Vector3(TUNING, "/shooting/destination", {0.0f, 2.0f, 0.0f});
  shoot->projectilesPool = projectilesPool;
  shoot->_onShoot = assets.shoot;
  shoot->_onStageStart = assets.stageStart;
  shoot->_onStageFinish = assets.stageFinish;
  shoot->_onSessionFinish = assets.sessionFinish;

  auto* character = go->AddComponent<Character>();
  character->_startPos = startPos;
  character->_onStageStart = assets.stageStart;
  character->_onSessionFinish = assets.sessionFinish;

  auto* animation = go->AddComponent<AnimationComponent>();
  // The animators sit on the child objects, so they are looked up there and not on the root.
  animation->_chestAnimator = chest->GetComponent<platform::Animator>();
  animation->_legsAnimator = legs->GetComponent<platform::Animator>();
  animation->_invertOnMove = ReadInvertSides();
  animation->_shootingSpeed = assets.shootingSpeed;

  auto* immortal = go->AddComponent<ImmortalComponent>();
  // Needs the animation component made above, so it has to be added after it.
  immortal->characterAnimation = animation;
  immortal->_onPlayerGetDamage = assets.playerGetDamage;
  immortal->_onStageStart = assets.stageStart;
  immortal->_onStageFinish = assets.stageFinish;

  return go;
}

// Nothing is wired here, and a caller may ignore the returned object, as BuildGameScene does.
GameObject* BuildControls(platform::Transform* parent) {
  GameObject* go = GameObject::Create("Controls", parent);
  go->AddComponent<ControlsSystem>();
  return go;
}

}  // namespace Halvorn
