// The physics step with trigger contacts: N moving circle triggers (kinematic
// bodies with full kinematic contacts, moved by their transforms every step)
// over a few static triggers, at a constant density, for N = 500 and 5,000.
// Times the physics step alone (moving the objects is the game's part).
// Reports milliseconds per step, the 5,000 / 500 ratio measured in one run
// (linear cost gives 10), trigger pairs and heap allocations per step once warm.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "platform/backends/headless/headless_host.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"

using namespace platform;

namespace {

constexpr float STEP = 0.02f;
constexpr float SPACING = 0.5f;  // field area per mover: SPACING squared

class ContactCounter : public Behaviour {
 public:
  long contacts = 0;

 protected:
  void OnTriggerEnter2D(Collider2D*) override { ++contacts; }
  void OnTriggerExit2D(Collider2D*) override { ++contacts; }
};

struct Mover {
  Transform* transform;
  Vector2 home;
  float phase;
};

class TriggerField {
 public:
  explicit TriggerField(int count) {
    host_.GetEngine().Scenes().Register(0, "Bench", [](Scene&) {});
    host_.GetEngine().Scenes().LoadNow(0);
    world_ = std::make_unique<PhysicsWorld2D>(host_.GetEngine());
    world_->SetGravity({0.0f, 0.0f});
    const float side = std::sqrt(static_cast<float>(count)) * SPACING;
    // A few static triggers: side walls, a ground strip and a ceiling.
    const Vector2 boxes[4][2] = {{{-side * 0.5f, 0.0f}, {0.2f, side}},
                                 {{side * 0.5f, 0.0f}, {0.2f, side}},
                                 {{0.0f, -side * 0.25f}, {side, 0.2f}},
                                 {{0.0f, side * 0.5f}, {side, 0.2f}}};
    for (const auto& box : boxes) {
      GameObject* go = GameObject::Create("Static");
      go->transform()->SetPosition(box[0]);
      auto* c = go->AddComponent<BoxCollider2D>();
      c->SetSize(box[1]);
      c->SetIsTrigger(true);
    }
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(-side * 0.5f, side * 0.5f);
    std::uniform_real_distribution<float> phase(0.0f, 6.2831853f);
    for (int i = 0; i < count; ++i) {
      GameObject* go = GameObject::Create("Mover");
      const Vector2 home{pos(rng), pos(rng)};
      go->transform()->SetPosition(home);
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetBodyType(RigidbodyType2D::Kinematic);
      rb->SetUseFullKinematicContacts(true);
      auto* c = go->AddComponent<CircleCollider2D>();
      c->SetRadius(0.1f);
      c->SetIsTrigger(true);
      counters_.push_back(go->AddComponent<ContactCounter>());
      movers_.push_back({go->transform(), home, phase(rng)});
    }
  }

  // Moves every mover on its own circle (about 1 unit per second), then
  // steps; returns the seconds the step took.
  double Step() {
    time_ += STEP;
    for (const Mover& m : movers_) {
      const float a = m.phase + time_ * 2.0f;
      m.transform->SetPosition({m.home.x + 0.5f * std::cos(a), m.home.y + 0.5f * std::sin(a)});
    }
    const auto start = std::chrono::steady_clock::now();
    world_->FixedStep(STEP);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  PhysicsWorld2D& World() { return *world_; }
  long Contacts() const {
    long n = 0;
    for (const ContactCounter* c : counters_) n += c->contacts;
    return n;
  }

 private:
  headless::HeadlessHost host_;
  std::unique_ptr<PhysicsWorld2D> world_;
  std::vector<Mover> movers_;
  std::vector<ContactCounter*> counters_;
  float time_ = 0.0f;
};

void BM_TriggerStep(benchmark::State& state) {
  TriggerField field(static_cast<int>(state.range(0)));
  for (int i = 0; i < 100; ++i) field.Step();  // warm: pair tables reach their working size
  const auto before = halvorn_testing::Allocations();
  std::int64_t steps = 0;
  double pairs = 0.0;
  for (auto _ : state) {
    state.SetIterationTime(field.Step());
    pairs += field.World().TriggerPairCount();
    ++steps;
  }
  const auto after = halvorn_testing::Allocations();
  state.counters["allocs_per_step"] = static_cast<double>(after.calls - before.calls) / static_cast<double>(steps);
  state.counters["pairs"] = pairs / static_cast<double>(steps);
  state.counters["movers"] = static_cast<double>(state.range(0));
  benchmark::DoNotOptimize(field.Contacts());
}
BENCHMARK(BM_TriggerStep)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both sizes timed in the same run, in alternating rounds (one engine at a
// time: each round builds its field afresh), so that both meet the same
// machine. Each size keeps its best round: on a shared machine that is the
// round least disturbed by other work.
double MillisecondsPerStep(int movers, int steps) {
  TriggerField field(movers);
  for (int i = 0; i < 100; ++i) field.Step();
  double seconds = 0.0;
  for (int i = 0; i < steps; ++i) seconds += field.Step();
  benchmark::DoNotOptimize(field.Contacts());
  return seconds * 1000.0 / steps;
}

void BM_TriggerStepRatio(benchmark::State& state) {
  double ms500 = 1e30, ms5000 = 1e30;
  for (auto _ : state) {
    for (int round = 0; round < 8; ++round) {
      ms500 = std::min(ms500, MillisecondsPerStep(500, 500));
      ms5000 = std::min(ms5000, MillisecondsPerStep(5000, 100));
    }
  }
  state.counters["ms_per_step_500"] = ms500;
  state.counters["ms_per_step_5000"] = ms5000;
  state.counters["ratio_5000_to_500"] = ms5000 / ms500;
}
BENCHMARK(BM_TriggerStepRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
