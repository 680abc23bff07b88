#include "game/autoplay/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/coins/coin.h"
#include "game/enemies/enemy.h"
#include "game/stage/stage_manager.h"
#include "platform/backends/headless/headless_host.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"

namespace Halvorn {
namespace {
constexpr int kFinger = 0;
constexpr float kCharacterTop = -0.41f;   // the top of the character's body
constexpr float kCharacterHalfWidth = 0.1f;
constexpr float kCharacterSpeed = 2.0f;   // what the character's movement covers per second
constexpr float kLane = 0.85f;            // inside the movement bounds
constexpr float kMargin = 0.06f;          // extra clearance a careful player keeps
constexpr int kCandidates = 35;
constexpr float kHorizon = 2.0f;          // seconds looked ahead

constexpr float kGround = -0.75f;          // where enemies bounce
constexpr float kStep = 0.05f;             // seconds per predicted step
constexpr int kSteps = static_cast<int>(kHorizon / kStep) + 1;

struct Body {
  platform::Vector2 position;
  platform::Vector2 velocity;
  float halfWidth;
  float gravity;  // downward acceleration, 0 when it does not fall
  float bounce;   // upward speed after a ground contact, 0 for the boss
  bool boss;
  float bottom[kSteps];  // predicted bottom edge and centre x, step by step
  float x[kSteps];
};

// Follows the body's fall, its bounces on the ground and its turns at the walls.
void Predict(Body& b) {
  float px = b.position.x, py = b.position.y, vx = b.velocity.x, vy = b.velocity.y;
  for (int i = 0; i < kSteps; ++i) {
    b.bottom[i] = py - b.halfWidth;
    b.x[i] = px;
    px += vx * kStep;
    vy -= b.gravity * kStep;
    py += vy * kStep;
    if (b.gravity > 0.0f && py - b.halfWidth <= kGround) {
      py = kGround + b.halfWidth;
      vy = b.bounce;
    }
    if (std::fabs(px) > 1.0f - b.halfWidth) vx = px > 0.0f ? -std::fabs(vx) : std::fabs(vx);
  }
}

Body Read(const IEnemy& enemy, bool boss, float worldGravity) {
  Body b{enemy.Position(), {}, 0.2f, 0.0f, 0.0f, boss, {}, {}};
  if (const auto* behaviour = dynamic_cast<const platform::Behaviour*>(&enemy)) {
    if (auto* body = behaviour->GetComponent<platform::Rigidbody2D>(); body && !body->IsKinematic()) {
      b.velocity = body->Velocity();
      b.gravity = -worldGravity * body->GravityScale();
    }
  }
  if (boss) {
    b.halfWidth = 0.21f;
  } else if (const EnemyCharacteristics* c = enemy.Characteristics()) {
    const float size = static_cast<float>(c->Size());
    b.halfWidth = Enemy::MIN_SIZE / 2 + Enemy::SIZE_STEP / 2 * size;
    b.bounce = Enemy::DEFAULT_JUMP_FORCE + Enemy::JUMP_FORCE_STEP * size;
  }
  Predict(b);
  return b;
}

// Where the character stands at time t on its way from x to `target`.
float CharacterAt(float x, float target, float t) {
  const float step = kCharacterSpeed * t;
  return std::fabs(target - x) <= step ? target : x + (target > x ? step : -step);
}

// The first moment (seconds from now) at which a body would come down onto
// the character on its way to `target`, or the horizon when none does.
float FirstContact(const std::vector<Body>& bodies, float x, float target) {
  int first = kSteps;
  for (const Body& b : bodies) {
    for (int i = 0; i < first; ++i) {
      if (b.bottom[i] > kCharacterTop) continue;  // above the character's head
      const float gap = std::fabs(b.x[i] - CharacterAt(x, target, kStep * static_cast<float>(i))) - b.halfWidth -
                        kCharacterHalfWidth;
      if (gap < kMargin) {
        first = i;
        break;
      }
    }
  }
  return kStep * static_cast<float>(first);
}
}  // namespace

float Autopilot::ChooseTarget(const StageManager& stage, float x) const {
  static thread_local std::vector<Body> bodies;
  bodies.clear();
  const platform::PhysicsWorld2D* world = platform::PhysicsWorld2D::Current();
  const float g = world ? world->Gravity().y : -9.81f;
  for (const IEnemy* enemy : stage.Enemies()) {
    Body b = Read(*enemy, false, g);
    if (std::fabs(b.position.x) < 1.0f) bodies.push_back(b);  // on the field, not walking in
  }
  if (const IEnemy* boss = stage.Boss()) bodies.push_back(Read(*boss, true, g));

  // Where shooting does most: under the lowest body (projectiles fly straight
  // up and arrive at once), else the nearest coin, else the middle.
  float preferred = 0.0f;
  // The enemy with the most time before it comes down is the safe one to
  // stand under; the low ones are to be kept clear of.
  const Body* target = nullptr;
  for (const Body& b : bodies)
    if (!target || b.position.y + 0.2f * b.velocity.y > target->position.y + 0.2f * target->velocity.y) target = &b;
  if (target) {
    preferred = target->position.x;
  } else {
    static thread_local std::vector<Coin*> coins;
    coins.clear();
    platform::Scene::FindObjectsOfType<Coin>(coins);
    float bestDistance = 1e9f;
    for (Coin* coin : coins) {
      const float cx = coin->transform()->Position().x;
      if (std::fabs(cx - x) < bestDistance) {
        bestDistance = std::fabs(cx - x);
        preferred = cx;
      }
    }
  }
  preferred = std::clamp(preferred, -kLane, kLane);

  // The safest way there: candidates across the lane, each scored by the
  // closest call it would bring and its distance from the preferred spot.
  float best = x;
  float bestScore = -1e9f;
  for (int i = 0; i < kCandidates; ++i) {
    const float target = -kLane + 2.0f * kLane * static_cast<float>(i) / (kCandidates - 1);
    // A contact that comes later leaves time to react: it weighs less.
    const float contact = FirstContact(bodies, x, target);
    const float safety = contact >= kHorizon ? 0.0f : -(kHorizon - contact) * 20.0f;
    // The corners trap: an enemy heading for the wall there leaves no way out.
    const float cornered = std::max(0.0f, std::fabs(target) - 0.45f);
    const float score = safety - std::fabs(target - preferred) - 2.0f * cornered;
    if (score > bestScore) {
      bestScore = score;
      best = target;
    }
  }
  return best;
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
  const platform::Vector2 middle{static_cast<float>(host.GetEngine().App().screenWidth) / 2,
                                 static_cast<float>(host.GetEngine().App().screenHeight) / 3};
  host.TouchDown(frame, kFinger, middle);
  pressed = true;
  lastScreen = middle;
}

}  // namespace Halvorn
