// 1,000 routines waiting for the next frame, resumed every frame by the
// headless host: time per frame and heap allocations per frame.

#include <benchmark/benchmark.h>

#include "tests/support/alloc_counter.h"
#include "platform/backends/headless/headless_host.h"
#include "platform/core/component.h"

using namespace platform;

namespace {

class Spinner : public Behaviour {
 public:
  long ticks = 0;
  Routine Spin() {
    // Never finishing keeps the number of waiting routines at 1000 for the whole run.
    while (true) {
      co_await NextFrame{};
      ++ticks;
    }
  }
  Routine Wait() {
    while (true) {
      co_await WaitForSeconds{0.05f};
      ++ticks;
    }
  }
};

// Shared body of both benchmarks; the flag picks a wait by time or by frame. The scene is loaded
// before the object is created, and a single component owns all the routines.
void RunRoutines(benchmark::State& state, bool timed) {
  headless::HeadlessHost host;
  host.GetEngine().Scenes().Register(0, "Bench", [](Scene&) {});
  host.GetEngine().Scenes().LoadNow(0);
  auto* spinner = GameObject::Create("Spinner")->AddComponent<Spinner>();
  for (int i = 0; i < 1000; ++i) spinner->StartCoroutine(timed ? spinner->Wait() : spinner->Spin());
  host.RunFrames(10);  // warm: lists reach their working sizes
  // Read after the warm-up frames, so that building the scene and starting the routines do not
  // count towards the allocations per frame.
  const auto before = halvorn_testing::Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    host.RunFrame();
    ++frames;
  }
  const auto after = halvorn_testing::Allocations();
  // Using the total keeps the optimiser from treating the routines' increments as dead work.
  benchmark::DoNotOptimize(spinner->ticks);
  state.counters["allocs_per_frame"] = static_cast<double>(after.calls - before.calls) / static_cast<double>(frames);
  state.counters["routines"] = 1000;
}

void BM_Resume1000NextFrameRoutines(benchmark::State& state) { RunRoutines(state, false); }
void BM_Resume1000WaitForSecondsRoutines(benchmark::State& state) { RunRoutines(state, true); }
BENCHMARK(BM_Resume1000NextFrameRoutines);
BENCHMARK(BM_Resume1000WaitForSecondsRoutines);

}  // namespace
