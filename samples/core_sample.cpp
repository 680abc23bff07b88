/*
 * Registers a scene with one clock and three movers, built when the scene's callback runs. Each
 * mover starts an endless coroutine that advances it once per frame, while the clock adds frame
 * time to a file-wide total that CoreSampleClock reads.
 */
#include "samples/core_sample.h"

#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace halvorn_samples {
namespace {
float g_clock = 0.0f;

class Mover : public platform::Behaviour {
 public:
  float speed = 1.0f;

 protected:
  void Start() override { StartCoroutine(Patrol()); }

 private:
  platform::Routine Patrol() {
    float direction = 1.0f;
    while (true) {
      // Multiplying by direction lets one test serve both ways: moving left, x = -0.8 gives 0.8
      // and ends the leg.
      while (transform()->Position().x * direction < 0.8f) {
        platform::Vector3 p = transform()->Position();
        p.x += direction * speed * platform::Time::DeltaTime();
        transform()->SetPosition(p);
        co_await platform::NextFrame{};
      }
      direction = -direction;
      co_await platform::WaitForSeconds{0.25f};
    }
  }
};

class Clock : public platform::Behaviour {
 protected:
  void Update() override { g_clock += platform::Time::DeltaTime(); }
};
}  // namespace

void RegisterCoreSample(platform::SceneManager& scenes, int buildIndex) {
  scenes.Register(buildIndex, "Routines", [](platform::Scene&) {
    // The total outlives the scene, so each build starts it from zero.
    g_clock = 0.0f;
    platform::GameObject::Create("Clock")->AddComponent<Clock>();
    for (int i = 0; i < 3; ++i) {
      auto* go = platform::GameObject::Create("Mover " + std::to_string(i));
      go->transform()->SetPosition({0.0f, -0.5f + 0.5f * static_cast<float>(i), 0.0f});
      // Speeds are 0.5, 1 and 1.5 on rows y = -0.5, 0 and 0.5. Patrol reads speed at every step,
      // so setting it after AddComponent works.
      go->AddComponent<Mover>()->speed = 0.5f + 0.5f * static_cast<float>(i);
    }
  });
}

float CoreSampleClock() { return g_clock; }

}  // namespace halvorn_samples
