#include "game/autoplay/autopilot.h"

#include <cmath>
#include <vector>

#include "game/coins/coin.h"
#include "game/enemies/enemy.h"
#include "game/stage/stage_manager.h"
#include "platform/backends/headless/headless_host.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"

namespace Halvorn {
namespace {
constexpr int kFinger = 0;
constexpr float kCharacterTop = -0.41f;  // the top of the character's body
constexpr float kLaneLimit = 0.85f;      // inside the movement bounds
constexpr float kCharacterHalfWidth = 0.14f;

struct Body {
  platform::Vector2 position;
  platform::Vector2 velocity;
  float radius;
};

Body Read(const IEnemy& enemy) {
  Body b{enemy.Position(), {}, 0.2f};
  if (const auto* behaviour = dynamic_cast<const platform::Behaviour*>(&enemy)) {
    if (auto* body = behaviour->GetComponent<platform::Rigidbody2D>()) b.velocity = body->Velocity();
  }
  if (const EnemyCharacteristics* c = enemy.Characteristics())
    b.radius = Enemy::MIN_SIZE / 2 + Enemy::SIZE_STEP / 2 * static_cast<float>(c->Size());
  return b;
}

// Where a falling body will be when it reaches the character's height, or
// nothing when it will not come down there soon.
std::optional<float> LandingX(const Body& b) {
  const float height = b.position.y - b.radius - kCharacterTop;
  if (height <= 0.0f) return b.position.x;  // already at the character's height
  if (b.velocity.y > 0.5f || height > 0.9f) return std::nullopt;
  const float fall = std::max(0.2f, -b.velocity.y);
  return b.position.x + b.velocity.x * (height / fall);
}
}  // namespace

float Autopilot::ChooseTarget(const StageManager& stage, float x) const {
  static thread_local std::vector<Body> bodies;
  bodies.clear();
  for (const IEnemy* enemy : stage.Enemies()) {
    Body b = Read(*enemy);
    if (std::fabs(b.position.x) < 1.0f) bodies.push_back(b);  // on the field, not walking in
  }

  // 1. Danger: anything landing on us.
  for (const Body& b : bodies) {
    const auto landing = LandingX(b);
    if (!landing || std::fabs(*landing - x) >= b.radius + kCharacterHalfWidth + 0.05f) continue;
    const float away = *landing < x ? 1.0f : -1.0f;
    const float clearance = b.radius + kCharacterHalfWidth + 0.15f;
    float escape = *landing + away * clearance;
    if (std::fabs(escape) > kLaneLimit) escape = *landing - away * clearance;
    return platform::Mathf::Clamp(escape, -kLaneLimit, kLaneLimit);
  }
  if (IEnemy* boss = stage.Boss()) {
    const platform::Vector2 p = boss->Position();
    if (p.y < 1.1f && std::fabs(p.x - x) < 0.45f) {
      // Under the boss: keep clear of its drop.
      const float side = p.x < 0.0f ? 1.0f : -1.0f;
      return platform::Mathf::Clamp(p.x + side * 0.5f, -kLaneLimit, kLaneLimit);
    }
  }

  // 2. Shoot the lowest enemy, leading its sideways motion.
  const Body* lowest = nullptr;
  for (const Body& b : bodies)
    if (!lowest || b.position.y < lowest->position.y) lowest = &b;
  if (lowest) {
    const float rise = std::max(0.0f, lowest->position.y - kCharacterTop) / 10.0f;
    return platform::Mathf::Clamp(lowest->position.x + lowest->velocity.x * rise, -kLaneLimit, kLaneLimit);
  }
  if (IEnemy* boss = stage.Boss()) return platform::Mathf::Clamp(boss->Position().x, -kLaneLimit, kLaneLimit);

  // 3. Pick up the nearest coin, else wait in the middle.
  static thread_local std::vector<Coin*> coins;
  coins.clear();
  platform::Scene::FindObjectsOfType<Coin>(coins);
  float best = 0.0f;
  float bestDistance = 1e9f;
  for (Coin* coin : coins) {
    const float cx = coin->transform()->Position().x;
    if (std::fabs(cx - x) < bestDistance) {
      bestDistance = std::fabs(cx - x);
      best = cx;
    }
  }
  return platform::Mathf::Clamp(best, -kLaneLimit, kLaneLimit);
}

void Autopilot::HoldAt(platform::headless::HeadlessHost& host, float worldX) {
  platform::Camera* camera = platform::Camera::Main();
  if (!camera) return;
  const platform::Vector3 screen = camera->WorldToScreenPoint({worldX, -1.2f, 0.0f});
  const platform::Vector2 point{screen.x, screen.y};
  const int frame = host.NextFrame();
  if (!pressed) {
    host.TouchDown(frame, kFinger, point);
    pressed = true;
  } else if (!lastScreen || *lastScreen != point) {
    host.TouchMove(frame, kFinger, point);
  }
  lastScreen = point;
}

void Autopilot::Steer(platform::headless::HeadlessHost& host, const StageManager& stage, float characterX) {
  HoldAt(host, ChooseTarget(stage, characterX));
}

void Autopilot::Lift(platform::headless::HeadlessHost& host) {
  if (!pressed) return;
  host.TouchUp(host.NextFrame(), kFinger);
  pressed = false;
  lastScreen.reset();
}

void Autopilot::Tap(platform::headless::HeadlessHost& host) {
  Lift(host);
  const int frame = host.NextFrame();
  platform::Vector2 middle{static_cast<float>(host.GetEngine().App().screenWidth) / 2,
                           static_cast<float>(host.GetEngine().App().screenHeight) / 3};
  host.TouchDown(frame, kFinger, middle);
  pressed = true;
  lastScreen = middle;
}

}  // namespace Halvorn
