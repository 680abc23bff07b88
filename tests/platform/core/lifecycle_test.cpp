/*
 * Pins down which hooks a component receives, in what order and in which frame. Each test builds
 * objects holding Probe components, drives the headless engine frame by frame, and compares the
 * recorded calls with an exact list. Probes write through one global pointer into the fixture's
 * list, and Take() empties that list, so each comparison covers only what happened since the last
 * one. Many expected lists depend on the 60 fps host and the 0.02 s fixed step, so an added or
 * removed frame changes which of them contain FixedUpdate.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

// Points at the running test's list between SetUp and TearDown. While it is null, Record drops the
// call.
std::vector<std::string>* g_calls = nullptr;

// Writes each hook it receives as label.hook, so several probes can share one list and their
// relative order stays visible.
class Probe : public Behaviour {
 public:
  explicit Probe(std::string label) : label_(std::move(label)) {}
  bool throwInUpdate = false;

 protected:
  void Record(const char* hook) {
    if (g_calls) g_calls->push_back(label_ + "." + hook);
  }
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void OnDisable() override { Record("OnDisable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    Record("Update");
    // The call is recorded before the throw, so a failing Update still shows in the list.
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void LateUpdate() override { Record("LateUpdate"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationFocus(bool f) override { Record(f ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationPause(bool p) override { Record(p ? "Pause(true)" : "Pause(false)"); }

 private:
  std::string label_;
};

class LifecycleTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_calls = &calls;
  }
  // The base teardown runs while g_calls still points at a live list, so hooks fired by it have
  // somewhere to write. The pointer is cleared before the fixture and its list go away.
  void TearDown() override {
    HeadlessTest::TearDown();
    g_calls = nullptr;
  }
  // Calls recorded since the last Take(), then forgotten.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AddingToAnActiveObjectAwakensAndEnablesAtOnceAndStartsBeforeTheFirstUpdate) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Probe>("a");
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
  Frames(1);
  // 60 fps host: one frame of 1/60 s has no full fixed step of 0.02 s yet.
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
  Frames(1);
  // Two frames make 0.033 s, which passes the first fixed step at 0.02 s. That step runs ahead of
  // Update in the same frame.
  EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ConstructionDefersHooksAndActivatesTopDownAtItsEnd) {
  {
    // Hooks are held back while this object lives. Leaving the scope runs them, which is why the
    // list is still empty at the end of the block.
    Engine::Construction build;
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Probe>("p1");
    parent->AddComponent<Probe>("p2");
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(Take().empty());
  }
  // Awake and OnEnable run as a pair for one component before the next one is touched: p2 wakes
  // only after p1 is enabled, and the child comes after both.
  EXPECT_EQ(Take(), (Calls{"p1.Awake", "p1.OnEnable", "p2.Awake", "p2.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForItsFirstActivationToAwake) {
  GameObject* go = GameObject::Create("A");
  // The object must be inactive before the component is added, since adding to an active object
  // runs Awake at once.
  go->SetActive(false);
  go->AddComponent<Probe>("a");
  Frames(2);
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledNorStarted) {
  Probe* p = nullptr;
  {
    Engine::Construction build;
    p = GameObject::Create("A")->AddComponent<Probe>("a");
    p->SetEnabled(false);
  }
  // Awake depends on the object being active, and the component's own enabled flag holds back only
  // OnEnable and what follows.
  EXPECT_EQ(Take(), (Calls{"a.Awake"}));
  Frames(2);
  EXPECT_TRUE(Take().empty());
  p->SetEnabled(true);
  Frames(1);
  // This third frame reaches 0.05 s and passes the fixed step at 0.04 s, but no FixedUpdate is
  // recorded because the probe has not started when that step runs.
  EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
  p->SetEnabled(false);
  p->SetEnabled(true);
  Frames(1);
  // Start runs once in a component's life.
  EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentActivationReachesChildrenOnlyWhereTheyAreActiveThemselves) {
  GameObject* root = GameObject::Create("Root");
  GameObject* on = GameObject::Create("On", root->transform());
  GameObject* off = GameObject::Create("Off", root->transform());
  off->SetActive(false);
  on->AddComponent<Probe>("on");
  off->AddComponent<Probe>("off");
  // Drops the hooks caused by the setup, so the lists below show only the effect of the activation
  // changes.
  Take();

  root->SetActive(false);
  EXPECT_FALSE(on->ActiveInHierarchy());
  EXPECT_TRUE(on->ActiveSelf());
  // The probe under "Off" never woke, so it has nothing to be disabled from.
  EXPECT_EQ(Take(), (Calls{"on.OnDisable"}));

  off->SetActive(true);  // still under an inactive parent
  EXPECT_FALSE(off->ActiveInHierarchy());
  EXPECT_TRUE(Take().empty());

  root->SetActive(true);
  // Both children become active together, but "on" has been awake before and is only enabled
  // again, while "off" gets its delayed Awake first.
  EXPECT_EQ(Take(), (Calls{"on.OnEnable", "off.Awake", "off.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Probe>("a");
  Take();
  // The object's own active flag is not touched here. Moving it under an inactive parent is enough
  // to disable its components, and moving it back to the top level enables them.
  go->transform()->SetParent(hidden->transform());
  EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
  go->transform()->SetParent(nullptr);
  EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyReadsDeadAtOnceAndReleasesAtTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("A");
  GameObject* child = GameObject::Create("Child", go->transform());
  Probe* p = go->AddComponent<Probe>("a");
  child->AddComponent<Probe>("c");
  Ref<GameObject> ref = go;
  Ref<Probe> probe = p;
  Ref<GameObject> childRef = child;
  Frames(1);
  Take();

  // Destroying the object also makes its components and children read as null at once, while their
  // hooks wait for the end of the next frame.
  Object::Destroy(go);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_TRUE(probe == nullptr);
  EXPECT_TRUE(childRef == nullptr);
  // The reference still remembers that it was given a target, which tells a destroyed object from
  // one that was never set.
  EXPECT_TRUE(ref.IsAssigned());
  EXPECT_THROW((void)probe->Enabled(), MissingReferenceException);
  EXPECT_TRUE(Take().empty());  // nothing until the frame's end

  Frames(1);
  // A dead object runs no Update; OnDisable then OnDestroy, parent before child.
  EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(Scene::Active()->ObjectCount(), 0u);
}

TEST_F(LifecycleTest, OnDestroyOnlyForComponentsThatAwoke) {
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  go->AddComponent<Probe>("a");
  Object::Destroy(go);
  Frames(1);
  // Awake never ran on the inactive object, so neither OnDisable nor OnDestroy is owed to it.
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject* go = GameObject::Create("A");
  Probe* a = go->AddComponent<Probe>("a");
  go->AddComponent<Probe>("b");
  Frames(1);
  Take();
  Object::Destroy(a);
  Frames(1);
  // The dead probe is left out of all three update passes, and its closing hooks come after the
  // LateUpdate of the surviving one.
  EXPECT_EQ(Take(), (Calls{"b.FixedUpdate", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(go->ComponentCount(), 1u);
  EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, AnExceptionInOneUpdateIsLoggedAndTheNextComponentStillUpdates) {
  GameObject* go = GameObject::Create("Faulty");
  go->AddComponent<Probe>("a")->throwInUpdate = true;
  GameObject::Create("Fine")->AddComponent<Probe>("b");
  Take();
  Log::Capture log;
  Frames(1);
  // Each pass finishes for both objects before the next begins. The throw costs "a" nothing
  // further: it still gets its LateUpdate.
  EXPECT_EQ(Take(), (Calls{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "Faulty"), 1);
  EXPECT_TRUE(log.Has(LogLevel::Error, "boom"));
}

TEST_F(LifecycleTest, FocusAndPauseReachActiveEnabledComponentsOnly) {
  GameObject::Create("A")->AddComponent<Probe>("a");
  GameObject* off = GameObject::Create("B");
  off->AddComponent<Probe>("b");
  off->SetActive(false);
  Frames(1);
  Take();
  // Both events are scheduled for the coming frame and are delivered in this order, ahead of that
  // frame's update hooks. That is why the first two entries can be checked by position.
  Host().Focus(Host().NextFrame(), false);
  Host().Pause(Host().NextFrame(), true);
  Frames(1);
  Calls calls = Take();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "a.Focus(false)");
  EXPECT_EQ(calls[1], "a.Pause(true)");
  EXPECT_FALSE(Application::IsFocused());
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Probe>("a");
  // One frame lets the probe start, since a component that has not started gets no FixedUpdate and
  // would spoil the count.
  Frames(1);
  Take();
  auto fixedCount = [&] {
    int n = 0;
    // Take() empties the list, so each call counts only the steps since the previous call.
    for (const auto& c : Take()) n += c == "a.FixedUpdate";
    return n;
  };
  Frames(60);  // one second of 60 fps frames holds 50 fixed steps of 0.02 s
  EXPECT_NEAR(fixedCount(), 50, 1);
  Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_EQ(fixedCount(), 0);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
}

TEST_F(LifecycleTest, DeltaTimeIsClampedToAThirdOfASecondAndScaled) {
  Engine().Frame(2.0);
  // The 2 s frame is cut to 1/3 s of game time, while the unscaled delta keeps the full length.
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.0f);
  Time::SetTimeScale(0.5f);
  Engine().Frame(0.1);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
  // Game time adds the clamped and scaled deltas, 0.333 + 0.1 * 0.5 = 0.383 s. Real time adds the
  // raw ones, 2.0 + 0.1 = 2.1 s.
  EXPECT_NEAR(Time::GameTime(), 1.0f / 3.0f + 0.05f, 1e-6);
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.1f, 1e-6);
  EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(LifecycleTest, LookupsWalkTheHierarchyInOrderAndSkipInactiveObjects) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* b = GameObject::Create("B", root->transform());
  Probe* pa = a->AddComponent<Probe>("a");
  Probe* pb = b->AddComponent<Probe>("b");
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), pa);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{pa, pb}));
  EXPECT_EQ(b->GetComponentInParent<Transform>(), nullptr);  // transforms are not in the component list
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
  // Passing true includes inactive objects, so "a" is found first again by hierarchy order.
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pa);
  EXPECT_EQ(Scene::FindObjectsOfType<Probe>(), (std::vector<Probe*>{pb}));
  EXPECT_EQ(Scene::FindObjectOfType<Probe>(), pb);
}

}  // namespace
