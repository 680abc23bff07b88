// Raising an event asset with 8 handlers: time per raise and heap use per
// raise (the game's rule: a raise allocates nothing).

#include <benchmark/benchmark.h>

#include "tests/support/alloc_counter.h"
#include "framework/events/event_types.h"

using namespace Orvelkit::EventSystem;

namespace {

struct Handler {
  int sum = 0;
  void On(platform::Object*, const int& v) { sum += v; }
};

void BM_RaiseIntEventWith8Handlers(benchmark::State& state) {
  IntEvent event{"bench"};
  Handler handlers[8];
  for (Handler& h : handlers) event.Subscribe<&Handler::On>(&h);
  event.Invoke(nullptr, 1);  // warm
  const auto before = halvorn_testing::Allocations();
  std::int64_t raises = 0;
  for (auto _ : state) {
    event.Invoke(nullptr, 1);
    ++raises;
  }
  const auto after = halvorn_testing::Allocations();
  benchmark::DoNotOptimize(handlers[7].sum);
  state.counters["allocs_per_raise"] = static_cast<double>(after.calls - before.calls) / static_cast<double>(raises);
  state.counters["bytes_per_raise"] = static_cast<double>(after.bytes - before.bytes) / static_cast<double>(raises);
}
BENCHMARK(BM_RaiseIntEventWith8Handlers);

struct Resubscriber {
  EmptyEvent* event;
  void On(platform::Object*, const EventArgs*) {}
};

// Subscribing and unsubscribing between raises, as coins and projectiles do
// once pools are warm: recycled lists keep that allocation-free too.
void BM_SubscribeRaiseUnsubscribe(benchmark::State& state) {
  EmptyEvent event{"bench"};
  Resubscriber base[7], extra{&event};
  for (auto& r : base) event.Subscribe<&Resubscriber::On>(&r);
  event.Subscribe<&Resubscriber::On>(&extra);
  event.Unsubscribe<&Resubscriber::On>(&extra);
  const auto before = halvorn_testing::Allocations();
  std::int64_t rounds = 0;
  for (auto _ : state) {
    event.Subscribe<&Resubscriber::On>(&extra);
    event.Invoke(nullptr);
    event.Unsubscribe<&Resubscriber::On>(&extra);
    ++rounds;
  }
  const auto after = halvorn_testing::Allocations();
  state.counters["allocs_per_round"] = static_cast<double>(after.calls - before.calls) / static_cast<double>(rounds);
}
BENCHMARK(BM_SubscribeRaiseUnsubscribe);

}  // namespace
