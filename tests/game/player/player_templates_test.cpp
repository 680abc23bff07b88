/*
 * Checks the finished player objects as the game assembles them: the two projectile templates, the
 * tuning and art files, and the character returned by BuildCharacter. Here the components come
 * wired to the GameAssets created in SetUp, not to the events and characteristics of the base
 * fixture. The first tests inspect structure, the later ones hold a finger or raise events to see
 * that the parts work together.
 */
#include "game/scene/player_templates.h"

#include <gtest/gtest.h>

#include "game/player/animation_component.h"
#include "game/player/immortal_component.h"
#include "game/player/movement_component.h"
#include "game/player/shoot_component.h"
#include "game/scene/tuning.h"
#include "platform/core/asset_paths.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/game/player/player_fixture.h"

using namespace player_test;
using namespace Halvorn;

namespace {

class ContactLog : public platform::Behaviour {
 public:
  std::vector<std::string> tags;

 protected:
  // The tag is copied at the moment of contact, because the character's tag changes while it is
  // immortal.
  void OnTriggerEnter2D(platform::Collider2D* other) override { tags.push_back(other->gameObject()->Tag()); }
};

class PlayerTemplatesTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The order matters: the templates take their data from the assets, and the pool looks for
    // templates that are already registered.
    assets = CreateGameAssets(Engine());
    RegisterPlayerTemplates(assets);
    pool = MakePlayerPool();
  }
  GameAssets assets;
  PlayerProjectilesPool* pool = nullptr;
};

TEST_F(PlayerTemplatesTest, BothProjectileTemplatesAreTaggedTriggersOnKinematicBodiesWithKnownSprites) {
  struct Case {
    std::string_view folder;
    const char* name;
  };
  const Case cases[] = {{PlayerProjectilesPool::PLAYER_PROJECTILES_FOLDER, "BasePlayerProjectile"},
                        {TowerProjectilesPool::TOWER_PROJECTILES_FOLDER, "CannonKernel"}};
  // The sprites must be loaded before the registry can answer whether it knows a template's
  // sprite.
  platform::SpriteRegistry::Instance().EnsureDefaultLoaded();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* tmpl = platform::Resources::Load(c.folder, c.name);
    ASSERT_NE(tmpl, nullptr);
    // A partial match is enough, so player and tower projectiles may carry different tags as long
    // as both contain the word.
    EXPECT_TRUE(platform::Contains(tmpl->Tag(), "Projectile"));
    ASSERT_NE(tmpl->GetComponent<AbstractProjectile>(), nullptr);
    EXPECT_GT(tmpl->GetComponent<AbstractProjectile>()->Speed(), 0.0f);
    auto* collider = tmpl->GetComponent<platform::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    ASSERT_NE(tmpl->GetComponent<platform::Rigidbody2D>(), nullptr);
    EXPECT_TRUE(tmpl->GetComponent<platform::Rigidbody2D>()->IsKinematic());
    auto* renderer = tmpl->GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(platform::SpriteRegistry::Instance().Contains(renderer->Sprite())) << renderer->Sprite();
  }
  // Taking a copy through the real pools also proves the concrete type, which the checks on the
  // abstract base above leave open.
  EXPECT_NE(dynamic_cast<PlayerProjectile*>(pool->Obtain("BasePlayerProjectile")), nullptr);
  auto* towers = GameObject::Create("Tower projectiles")->AddComponent<TowerProjectilesPool>();
  EXPECT_NE(dynamic_cast<TowerProjectile*>(towers->Obtain("CannonKernel")), nullptr);
}

// The capture is opened before the reset, so warnings from reading the tuning again and from
// building the character fall inside it.
TEST_F(PlayerTemplatesTest, TheTuningAndArtFilesReadCleanly) {
  platform::Log::Capture capture;
  Tuning::Reset();
  EXPECT_TRUE(Tuning::Get("player.json").contains("character"));
  EXPECT_NO_THROW(platform::SpriteRegistry::Instance().LoadFromFile(platform::AssetPath("sprites/player.json")));
  EXPECT_NO_THROW(
      platform::AnimatorControllerRegistry::Instance().LoadFromFile(platform::AssetPath("animators/player.json")));
  BuildCharacter(assets, nullptr, pool);
  // The text is counted with both capitalisations, so a warning is found whether it names a file
  // or an object.
  EXPECT_EQ(capture.Count(platform::LogLevel::Warning, "player"), 0);
  EXPECT_EQ(capture.Count(platform::LogLevel::Warning, "Player"), 0);
}

// Position, tag and trigger are what other systems rely on: the ground line is y = -0.75, and
// damage tests look for the Player tag. The loop requires both children to have a renderer and an
// animator with a controller, as a missing controller would leave a part without animation.
TEST_F(PlayerTemplatesTest, TheCharacterStandsOnTheGroundLineWithAnimatedChestAndLegs) {
  GameObject* go = BuildCharacter(assets, nullptr, pool);
  EXPECT_EQ(go->Tag(), "Player");
  EXPECT_FLOAT_EQ(go->transform()->Position().y, -0.75f);
  ASSERT_EQ(go->transform()->ChildCount(), 2);
  for (int i = 0; i < 2; ++i) {
    GameObject* part = go->transform()->GetChild(i)->gameObject();
    SCOPED_TRACE(part->Name());
    ASSERT_NE(part->GetComponent<platform::SpriteRenderer>(), nullptr);
    ASSERT_NE(part->GetComponent<platform::Animator>(), nullptr);
    EXPECT_NE(part->GetComponent<platform::Animator>()->Controller(), nullptr);
  }
  auto* collider = go->GetComponent<platform::Collider2D>();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(collider->IsTrigger());
  EXPECT_NE(go->GetComponent<ImmortalComponent>()->characterAnimation, nullptr);
}

// One press drives movement, leg animation and shooting together. The child order is part of the
// check: child 0 must be the legs, whose animator has left its idle flag.
TEST_F(PlayerTemplatesTest, HoldingAFingerMovesTheCharacterAndFiresFromThePool) {
  GameObject* go = BuildCharacter(assets, nullptr, pool);
  Down(0, 0.8f, 1.0f);
  Host().RunSeconds(0.3);
  EXPECT_GT(go->transform()->Position().x, 0.1f);
  GameObject* legs = go->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(legs->GetComponent<platform::Animator>()->GetBool("IsIdle"));
  ASSERT_GT(pool->transform()->ChildCount(), 0);
  // The shots rise from the top of the character.
  auto* shotObject = pool->transform()->GetChild(0)->gameObject();
  EXPECT_GT(shotObject->transform()->Position().y, -0.75f);
  Up(0);
  Host().RunSeconds(1.0);
  // A second after the release every child of the pool is waiting again, so no projectile was lost
  // on its way back.
  EXPECT_EQ(pool->WaitingCount(), static_cast<size_t>(pool->transform()->ChildCount()));
}

// The pool argument is left out, yet the shots appear under the pool from SetUp: the shooter finds
// the scene's pool for itself.
TEST_F(PlayerTemplatesTest, WithoutAPoolTheCharacterShootsWithTheScenes) {
  GameObject* go = BuildCharacter(assets, nullptr);
  Down(0, 0.0f);
  Frames(2);
  EXPECT_GT(pool->transform()->ChildCount(), 0);
  EXPECT_EQ(go->GetComponent<ShootComponent>()->CurrentState(), ShootComponent::States::Shooting);
}

TEST_F(PlayerTemplatesTest, EnemiesMeetTheCharacterAndItsImmortalityIsWired) {
  GameObject* go = BuildCharacter(assets, nullptr, pool);
  GameObject* enemy = GameObject::Create("Enemy");
  enemy->SetTag("Enemy");
  // The enemy sits 0.15 above the character's position, and with gravity switched off it stays
  // there. Two frames must give exactly one contact, with a character that is still tagged Player.
  enemy->transform()->SetPosition({0.0f, -0.6f, 0.0f});
  enemy->AddComponent<platform::Rigidbody2D>()->SetGravityScale(0.0f);
  auto* circle = enemy->AddComponent<platform::CircleCollider2D>();
  circle->SetRadius(0.1f);
  circle->SetIsTrigger(true);
  auto* contacts = enemy->AddComponent<ContactLog>();
  Frames(2);
  EXPECT_EQ(contacts->tags, (std::vector<std::string>{"Player"}));

  // The character listens to the events in assets, so those are raised and not the fixture's own.
  // The stage start has to come first, since a hit outside a stage changes nothing.
  assets.stageStart->Invoke(nullptr);
  assets.playerGetDamage->Invoke(nullptr, 1);
  EXPECT_EQ(go->Tag(), "Untagged");
  EXPECT_TRUE(go->GetComponent<AnimationComponent>()->IsBlinking());
}

}  // namespace
