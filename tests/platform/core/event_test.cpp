#include <gtest/gtest.h>

#include "platform/core/event.h"

using namespace platform;

namespace {

// The walk rules (snapshot, nesting, errors) are the framework event assets'
// contract and are tested there; here: the multicast list itself.
struct Counter {
  std::vector<int>* seen;
  int id;
  void On(int v) { seen->push_back(id * 100 + v); }
};

TEST(EventTest, RemovesTheMostRecentEqualEntryAndIgnoresNull) {
  std::vector<int> seen;
  Counter a{&seen, 1}, b{&seen, 2};
  Event<int> e;
  using H = Event<int>::Handler;
  e.Add(H::Bind<&Counter::On>(&a));
  e.Add(H::Bind<&Counter::On>(&b));
  e.Add(H::Bind<&Counter::On>(&a));
  e.Add(nullptr);
  EXPECT_EQ(e.Count(), 3u);
  e.Remove(H::Bind<&Counter::On>(&a));
  e.Invoke(7);
  EXPECT_EQ(seen, (std::vector<int>{107, 207}));
  e.Remove(H::Bind<&Counter::On>(&b));
  e.Remove(H::Bind<&Counter::On>(&b));  // absent: no change
  EXPECT_EQ(e.Count(), 1u);
}

struct Resubscriber {
  Event<>* event;
  int calls = 0;
  void On() {
    ++calls;
    // Editing the list during its own raise must not disturb the walk.
    event->Remove(Event<>::Handler::Bind<&Resubscriber::On>(this));
    event->Add(Event<>::Handler::Bind<&Resubscriber::On>(this));
  }
};

TEST(EventTest, EditingDuringARaiseLeavesTheWalkIntact) {
  Event<> e;
  Resubscriber r{&e};
  e.Add(Event<>::Handler::Bind<&Resubscriber::On>(&r));
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(r.calls, 2);
  EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
