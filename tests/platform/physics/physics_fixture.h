#pragma once
// A headless host with a PhysicsWorld2D, stepping exactly one physics step per
// frame (50 frames per second), without gravity unless a test sets it; and a
// recorder of trigger callbacks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "tests/support/headless_fixture.h"

namespace physics_test {

using platform::BoxCollider2D;
using platform::CircleCollider2D;
using platform::Collider2D;
using platform::GameObject;
using platform::PhysicsWorld2D;
using platform::Rigidbody2D;
using platform::RigidbodyType2D;
using platform::Vector2;
using platform::Vector3;

inline constexpr float STEP = 0.02f;

// Appends "<own object>+<other object>" on Enter and "<own>-<other>" on Exit.
class TriggerRecorder : public platform::Behaviour {
 public:
  explicit TriggerRecorder(std::vector<std::string>* log) : log_(log) {}
  std::function<void(Collider2D*, bool)> onContact;

 protected:
  void OnTriggerEnter2D(Collider2D* other) override { Record(other, true); }
  void OnTriggerExit2D(Collider2D* other) override { Record(other, false); }

 private:
  void Record(Collider2D* other, bool enter) {
    log_->push_back(gameObject()->Name() + (enter ? "+" : "-") + other->gameObject()->Name());
    if (onContact) onContact(other, enter);
  }
  std::vector<std::string>* log_;
};

class PhysicsTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Engine().App().targetFrameRate = 50;
    world_ = std::make_unique<PhysicsWorld2D>(Engine());
    world_->SetGravity({0.0f, 0.0f});
  }
  void TearDown() override {
    world_.reset();
    HeadlessTest::TearDown();
  }

  PhysicsWorld2D& World() { return *world_; }

  // An object at `position` with a recorder and, when `type` is given, a body.
  GameObject* Make(const std::string& name, Vector2 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<TriggerRecorder>(&log);
    return go;
  }
  CircleCollider2D* Circle(GameObject* go, float radius, bool trigger) {
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
  }
  BoxCollider2D* Box(GameObject* go, Vector2 size, bool trigger) {
    auto* c = go->AddComponent<BoxCollider2D>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
  }
  Rigidbody2D* Body(GameObject* go, RigidbodyType2D type, bool fullKinematicContacts = false) {
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetUseFullKinematicContacts(fullKinematicContacts);
    return rb;
  }
  // Trigger callbacks recorded since the last Take(), then forgotten.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  std::unique_ptr<PhysicsWorld2D> world_;
};

using Events = std::vector<std::string>;

}  // namespace physics_test
