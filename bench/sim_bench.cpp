// The whole game played headless by the autoplay player: how much faster
// than real time ten stage attempts run, and what a frame of the game scene
// allocates on the heap once the first stage is over.

#include <benchmark/benchmark.h>

#include "tests/support/alloc_counter.h"
#include "game/autoplay/sim.h"
#include "game/progress/player_stage_number.h"
#include "game/scene/game_runtime.h"
#include "platform/core/log.h"

namespace {

void BM_Sim10Stages(benchmark::State& state) {
  platform::Log::SetConsoleLevel(platform::LogLevel::Error);
  double factor = 0.0;
  long frames = 0;
  for (auto _ : state) {
    Halvorn::SimOptions options;
    options.stages = 10;
    options.seed = 1;
    const Halvorn::SimReport report = Halvorn::RunSim(options);
    frames = report.frames;
    factor = static_cast<double>(report.frames) / 30.0 / report.wallSeconds;
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["times_real_time"] = factor;
}
BENCHMARK(BM_Sim10Stages)->Unit(benchmark::kMillisecond)->Iterations(3);

// Heap allocations inside frames, counted from the first frame at which the
// stored stage number reaches the first argument, over as many attempts as
// the second says. Between frames (the sim buying upgrades) is not counted.
void BM_FrameAllocations(benchmark::State& state) {
  platform::Log::SetConsoleLevel(platform::LogLevel::Error);
  const int fromStage = static_cast<int>(state.range(0));
  std::uint64_t allocations = 0, framesCounted = 0, framesAllocating = 0, worst = 0, before = 0;
  for (auto _ : state) {
    Halvorn::SimOptions options;
    options.stages = static_cast<int>(state.range(1));
    options.seed = 1;
    bool counting = false;
    options.beforeFrame = [&](Halvorn::GameRuntime&) { before = halvorn_testing::Allocations().calls; };
    options.afterFrame = [&](Halvorn::GameRuntime& runtime) {
      const std::uint64_t made = halvorn_testing::Allocations().calls - before;
      if (!counting) {
        counting = runtime.Assets().stageNumber->Current() >= fromStage;
        return;
      }
      allocations += made;
      ++framesCounted;
      framesAllocating += made > 0;
      worst = std::max(worst, made);
    };
    benchmark::DoNotOptimize(Halvorn::RunSim(options).frames);
  }
  state.counters["frames_counted"] = static_cast<double>(framesCounted);
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  state.counters["worst_frame"] = static_cast<double>(worst);
}
// After the first stage, over ten attempts; and late in a longer run, once
// every kind of fight (the boss's coin burst included) has happened before.
BENCHMARK(BM_FrameAllocations)->Args({2, 10})->Args({12, 20})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
