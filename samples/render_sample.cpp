/*
 * Builds a still playfield from code when the registered scene callback runs. Sprite creates an
 * object with a renderer and returns the renderer, so Enemy, Tower and the callback can add size,
 * tint, rotation or an animator to it. Depth comes from the sorting orders in Order, since the
 * sprites all sit at z 0. Some positions come from constants in the header, which tests share.
 */
#include "samples/render_sample.h"

#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace halvorn_samples {
namespace {
using platform::Color;
using platform::GameObject;
using platform::SpriteRenderer;
using platform::Vector2;
using platform::Vector3;

// Sorting layers of the playfield, back to front.
enum Order { BACKGROUND = -10, GROUND = 0, SHADOWS = 5, ACTORS = 10, SHOTS = 20, EFFECTS = 30 };

// The point is local to the parent when there is one and in world space otherwise.
SpriteRenderer* Sprite(const char* name, const char* sprite, Vector3 at, int order,
                       platform::Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  if (parent)
    go->transform()->SetLocalPosition(at);
  else
    go->transform()->SetPosition(at);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite);
  r->SetSortingOrder(order);
  return r;
}

// The shadow's offset subtracts at.y to cancel the enemy's own height. An enemy at y = 0.35 gets a
// local offset of -1.11, which puts its shadow at world y = -0.76, the same as for an enemy at any
// other height.
void Enemy(Vector2 at, float size, Color tint, const char* body = "enemy_body") {
  SpriteRenderer* r = Sprite("Enemy", body, at, ACTORS);
  r->SetSize({size, size});
  r->SetColor(tint);
  r->gameObject()->AddComponent<platform::Animator>()->SetController("EnemyBody");
  // The shadow is the first child, drawn at the body's size on the ground.
  SpriteRenderer* shadow = Sprite("Shadow", "enemy_shadow", {0.0f, -0.75f - at.y - 0.01f, 0.0f}, SHADOWS,
                                  r->transform());
  // As wide as the body but only 30 percent as high, so it looks like a flat ellipse.
  shadow->SetSize({size, size * 0.3f});
}

void Tower(float x, float barrelAngle) {
  SpriteRenderer* tower = Sprite("Tower", "tower", {x, -0.75f, 0.0f}, ACTORS);
  // One order below the tower, so the barrel's base is hidden behind it. Its offset puts it at
  // world y = -0.45.
  SpriteRenderer* barrel = Sprite("Barrel", "tower_barrel", {0.0f, 0.3f, 0.0f}, ACTORS - 1, tower->transform());
  barrel->transform()->SetLocalEulerAngles({0.0f, 0.0f, barrelAngle});
  barrel->gameObject()->AddComponent<platform::Animator>()->SetController("Cannon");
}
}  // namespace

void RegisterRenderSample(platform::SceneManager& scenes, int buildIndex) {
  scenes.Register(buildIndex, "Render", [](platform::Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Backed away along z from the sprites, which lie in the plane z = 0.
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    // The orthographic size is half the view's height. On a 540 by 960 screen the aspect is
    // 0.5625, so the size is 1 / 0.5625, about 1.78, and the full width comes out as 2.
    auto* camera = cam->AddComponent<platform::Camera>();
    // Two world units across, whatever the screen's height.
    camera->SetOrthographicSize(2.0f * 0.5f / camera->Aspect());
    camera->SetBackgroundColor({0.07f, 0.09f, 0.14f, 1.0f});

    Sprite("Background", "background", {0.0f, 0.2f, 0.0f}, BACKGROUND);
    Sprite("Ground", "ground", {0.0f, -0.75f, 0.0f}, GROUND);
    // The view reaches from x = -1 to 1, so each wall's centre lies 0.06 beyond the edge and only
    // its inner part shows.
    Sprite("Left Wall", "wall", {-1.06f, 0.3f, 0.0f}, GROUND);
    Sprite("Right Wall", "wall", {1.06f, 0.3f, 0.0f}, GROUND);

    Tower(-0.75f, 25.0f);
    Tower(0.75f, -40.0f);

    GameObject* character = GameObject::Create("Character");
    character->transform()->SetPosition(RENDER_SAMPLE_CHARACTER);
    // Legs and chest share one offset and differ only in sorting order, which draws the chest over
    // the legs. Each has its own animator, so the two play independently.
    SpriteRenderer* legs = Sprite("Legs", "character_legs", {0.0f, 0.14f, 0.0f}, ACTORS, character->transform());
    legs->gameObject()->AddComponent<platform::Animator>()->SetController("CharacterLegs");
    SpriteRenderer* chest = Sprite("Chest", "character_chest", {0.0f, 0.14f, 0.0f}, ACTORS + 1, character->transform());
    chest->gameObject()->AddComponent<platform::Animator>()->SetController("CharacterChest");

    Enemy(RENDER_SAMPLE_HUGE_ENEMY, 0.65f, {0.93f, 0.33f, 0.31f, 1.0f});
    Enemy({0.35f, 0.55f}, 0.55f, {0.97f, 0.6f, 0.25f, 1.0f});
    Enemy({0.6f, -0.2f}, 0.45f, {0.98f, 0.82f, 0.3f, 1.0f});
    Enemy({-0.35f, -0.45f}, 0.35f, {0.55f, 0.85f, 0.45f, 1.0f});

    // Built directly rather than through Enemy, because its size is not square and it gets no
    // shadow.
    SpriteRenderer* boss = Sprite("Boss", "boss_body", {0.0f, 1.2f, 0.0f}, ACTORS);
    boss->SetSize({0.7f, 0.55f});
    boss->gameObject()->AddComponent<platform::Animator>()->SetController("BossBody");

    Sprite("Coin", "coin", RENDER_SAMPLE_COIN, ACTORS);
    Sprite("Coin", "coin", {0.68f, -0.69f, 0.0f}, ACTORS);
    // Without a parent the local angles are also the world angles, so the coin is tilted by 30
    // degrees on screen.
    Sprite("Physics Coin", "physics_coin", {-0.6f, 0.05f, 0.0f}, ACTORS)->transform()->SetLocalEulerAngles(
        {0.0f, 0.0f, 30.0f});
    // A column of shots above the character at y = -0.35, -0.13, 0.09 and 0.31.
    for (int i = 0; i < 4; ++i)
      Sprite("Projectile", "projectile", {0.0f, -0.35f + 0.22f * static_cast<float>(i), 0.0f}, SHOTS);
    Sprite("Cannon Kernel", "cannon_kernel", {-0.55f, -0.35f, 0.0f}, SHOTS);
    Sprite("Cannon Kernel", "cannon_kernel", {0.5f, -0.25f, 0.0f}, SHOTS);

    GameObject* sparks = GameObject::Create("Sparks");
    // The same point as the second enemy, so the sparks spray out over its body.
    sparks->transform()->SetPosition({0.35f, 0.55f, 0.0f});
    auto* ps = sparks->AddComponent<platform::ParticleSystem>();
    ps->SetSortingOrder(EFFECTS);
    // A burst of 20 and a rate of 30 * 0.8 = 24 living particles make about 44 at once, well under
    // the cap of 80. A lifetime shorter than the 2 second loop means one cycle's burst is gone
    // before the next cycle.
    ps->SetSettings({.duration = 2.0f, .looping = true, .rateOverTime = 30.0f, .burstCount = 20,
                     .startLifetime = 0.8f, .startSpeedMin = 0.3f, .startSpeedMax = 0.9f, .startSize = 0.035f,
                     .startColor = {1.0f, 0.9f, 0.5f, 1.0f}, .gravityModifier = 0.15f, .maxParticles = 80});
  });
}

}  // namespace halvorn_samples
