/*
 * Checks how events keep their handler lists and walk them when raised. Recorders append to one
 * shared trace, so the order of its entries is the order of the calls, nested raises included. A
 * recorder's action lets a test change the list, raise again or throw from inside a raise. The
 * last test drives the listener component through its enable and destroy steps, and so runs on the
 * headless engine fixture.
 */
#include "framework/events/orvel_event.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/events/event_types.h"
#include "platform/core/log.h"
#include "tests/support/headless_fixture.h"

using namespace Orvelkit::EventSystem;
using platform::Object;

namespace {

// Handlers that write their name into a shared trace and may act on the
// event while being called.
struct Recorder {
  // Points at the fixture's trace, so entries from several recorders interleave in call order.
  std::vector<std::string>* trace;
  std::string name;
  std::function<void()> action;
  void Handle(Object*, const EventArgs* args) {
    // Written before the action runs, so a handler that throws still leaves its mark. The "+args"
    // suffix shows up any non-null arguments where a test expects a bare name.
    trace->push_back(name + (args ? "+args" : ""));
    if (action) action();
  }
  void HandleInt(Object* sender, const int& value) {
    trace->push_back(name + ":" + std::to_string(value) + (sender ? "" : ":nosender"));
    if (action) action();
  }
};

using H = OrvelEvent<>::Handler;
// Builds a new handler at each call. Unsubscribing with one works because handlers are matched by
// what they are bound to, not by instance.
H Of(Recorder& r) { return H::Bind<&Recorder::Handle>(&r); }

class OrvelEventTest : public ::testing::Test {
 protected:
  std::vector<std::string> trace;
  EmptyEvent event{"event"};
  Recorder a{&trace, "A"}, b{&trace, "B"}, c{&trace, "C"}, d{&trace, "D"};
};

TEST_F(OrvelEventTest, RaisingWithoutSubscribersDoesNothing) {
  EXPECT_NO_THROW(event.Invoke(nullptr));
  EXPECT_TRUE(trace.empty());
}

TEST_F(OrvelEventTest, NullHandlersAreRejectedAndTheListIsLeftAsItWas) {
  event.Subscribe(Of(a));
  try {
    // A default-constructed handler is bound to nothing and counts as null. The try block is there
    // to check the parameter name, which EXPECT_THROW alone can't do.
    event.Subscribe(H());
    FAIL();
  } catch (const platform::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "handler");
  }
  EXPECT_THROW(event.Unsubscribe(H()), platform::ArgumentNullException);
  EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST_F(OrvelEventTest, HandlersRunInSubscriptionOrderWithTheEmptyArguments) {
  event.Subscribe(Of(a));
  event.Subscribe(Of(b));
  event.Subscribe(Of(c));
  event.Invoke(&event);
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(OrvelEventTest, ATwiceSubscribedHandlerRunsTwiceAndEachUnsubscribeRemovesOne) {
  event.Subscribe(Of(a));
  event.Subscribe(Of(a));
  std::vector<size_t> runs;
  // The first two rounds run two handlers, then one, each removing one copy afterwards. The last
  // two find the list empty and show that unsubscribing an absent handler does no harm.
  for (int round = 0; round < 4; ++round) {
    trace.clear();
    event.Invoke(nullptr);
    runs.push_back(trace.size());
    event.Unsubscribe(H::Bind<&Recorder::Handle>(&a));  // a fresh, equal handler
  }
  EXPECT_EQ(runs, (std::vector<size_t>{2, 1, 0, 0}));
}

TEST_F(OrvelEventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  // A runs first, so C is removed while its turn is still to come and D is added ahead of the end
  // of the walk. The first raise must still call C and must not call D.
  a.action = [&] {
    event.Unsubscribe(Of(c));
    event.Subscribe(Of(d));
  };
  event.Subscribe(Of(a));
  event.Subscribe(Of(b));
  event.Subscribe(Of(c));
  event.Invoke(nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B", "C"}));
  trace.clear();
  // With the action gone, the second raise only shows the list the first one left behind.
  a.action = nullptr;
  event.Invoke(nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B", "D"}));
}

TEST_F(OrvelEventTest, ANestedRaiseCompletesBeforeTheOuterWalkGoesOn) {
  IntEvent other{"other"};
  Recorder x{&trace, "X"};
  other.Subscribe(OrvelEvent<int>::Handler::Bind<&Recorder::HandleInt>(&x));
  int depth = 0;
  b.action = [&] {
    other.Invoke(nullptr, 5);
    // The post-increment lets only the first call of B raise the event again; the inner B sees
    // depth 1 and stops there. The trace therefore holds a whole inner A, B, X, C before the outer
    // C.
    if (depth++ == 0) event.Invoke(nullptr);  // the same asset, once
  };
  event.Subscribe(Of(a));
  event.Subscribe(Of(b));
  event.Subscribe(Of(c));
  event.Invoke(nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B", "X:5:nosender", "A", "B", "X:5:nosender", "C", "C"}));
}

TEST_F(OrvelEventTest, AFailingHandlerStopsTheWalkAndReachesTheRaiser) {
  // B has already written its name when it throws, so the trace ends with B and C is never
  // reached.
  b.action = [] { throw std::runtime_error("B failed"); };
  event.Subscribe(Of(a));
  event.Subscribe(Of(b));
  event.Subscribe(Of(c));
  EXPECT_THROW(event.Invoke(nullptr), std::runtime_error);
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "B"}));
  // The walk's pin is released: the list can still change afterwards.
  event.Unsubscribe(Of(b));
  trace.clear();
  event.Invoke(nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"A", "C"}));
}

TEST_F(OrvelEventTest, ATypedRaisePassesTheExactValueToEveryHandler) {
  IntEvent ints{"ints"};
  ints.Subscribe(OrvelEvent<int>::Handler::Bind<&Recorder::HandleInt>(&a));
  ints.Subscribe(OrvelEvent<int>::Handler::Bind<&Recorder::HandleInt>(&b));
  // The event is its own sender here, so the entries carry no ":nosender" suffix.
  ints.Invoke(&ints, -7);
  EXPECT_EQ(trace, (std::vector<std::string>{"A:-7", "B:-7"}));
}

class ListenerTest : public halvorn_test::HeadlessTest {};

TEST_F(ListenerTest, AListenerRegistersWhileEnabledAndDestroyedOnesAreRejected) {
  EmptyEvent asset{"asset"};
  auto* go = platform::GameObject::Create("L");
  OrvelEventListener* listener = nullptr;
  {
    // Holds back the component callbacks until the scope closes, so orvelEvent is already set when
    // OnEnable registers the listener. The count of 1 after the block depends on this.
    platform::Engine::Construction build;
    auto* built = platform::GameObject::Create("L2");
    listener = built->AddComponent<OrvelEventListener>();
    listener->orvelEvent = &asset;
  }
  EXPECT_EQ(asset.ListenerCount(), 1u);
  listener->SetEnabled(false);
  EXPECT_EQ(asset.ListenerCount(), 0u);

  // Enabling twice without a disable in between (by hand) registers twice.
  asset.AddListener(listener);
  asset.AddListener(listener);
  // Two entries are present at this point and one removal takes away just one.
  asset.RemoveListener(listener);
  EXPECT_EQ(asset.ListenerCount(), 1u);

  platform::Log::Capture quiet;  // no asset assigned: its OnEnable fails, logged
  // Outside a Construction scope OnEnable runs within AddComponent, before an asset could be
  // assigned. The capture must therefore exist first.
  auto* doomed = go->AddComponent<OrvelEventListener>();
  EXPECT_TRUE(quiet.Has(platform::LogLevel::Error, "OnEnable"));
  platform::Object::Destroy(doomed);
  try {
    // A destroyed listener is refused just like a null one, with the same exception type and
    // parameter name.
    asset.AddListener(doomed);
    FAIL();
  } catch (const platform::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "listener");
  }
  EXPECT_THROW(asset.AddListener(nullptr), platform::ArgumentNullException);
  // Neither refused call changed the list.
  EXPECT_EQ(asset.ListenerCount(), 1u);
}

}  // namespace
