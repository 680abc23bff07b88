/*
 * Checks the rules that show objects when a stage, a characteristic or a tower level reaches a
 * required value, and the component that runs callbacks when its object is first enabled. Tests
 * fill in the unlocker's rules before the first frame, when they are first applied; later changes
 * arrive through the events of the stage, characteristic and tower assets. The two parts meet when
 * a stage rule activates a hidden object and so triggers its callbacks. Subscription counts are
 * checked too, because the assets outlive the unlocker.
 */
#include "game/progress/global_unlocker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/visual_fx.h"
#include "game/progress/characteristic.h"
#include "game/progress/logic_unlocker.h"
#include "game/progress/player_stage_number.h"
#include "game/progress/tower_entity.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "tests/support/headless_fixture.h"

using namespace Halvorn;
using platform::GameObject;

namespace {

class GlobalUnlockerTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    stage = Engine().CreateAsset<PlayerStageNumber>();
    stage->_key = "stage";
    damage = Engine().CreateAsset<Characteristic>();
    damage->_key = "character_damage";
    // Upgrades run 100, 125, 150, the values that the characteristic rules below wait for.
    damage->_initialValue = 100;
    damage->_upgradeStep = 25;
    damage->_maxValue = 1000;
    tower = Engine().CreateAsset<TowerEntity>();
    tower->_key = "tower_left";
    unlocker = GameObject::Create("Unlocker")->AddComponent<GlobalUnlocker>();
    unlocker->_stageNumber = stage;
  }
  // A gated object, active as loaded, with an unlock flash of 0.5 s that
  // waits hidden under it.
  GameObject* Gated(const std::string& name, VisualFX** fx = nullptr) {
    GameObject* object = GameObject::Create(name);
    if (fx) {
      // As a child of the gated object, the flash can be active in the hierarchy only while that
      // object is shown.
      GameObject* flash = GameObject::Create(name + "Flash", object->transform());
      auto* particles = flash->AddComponent<platform::ParticleSystem>();
      particles->SetDuration(0.5f);
      // With play on awake off, activating the flash object is not enough; the effect has to be
      // started for the playing check to pass.
      particles->SetPlayOnAwake(false);
      *fx = flash->AddComponent<VisualFX>();
      flash->SetActive(false);
    }
    return object;
  }
  // The rule types share the object and effect fields set here; each test adds the condition that
  // belongs to its type.
  template <class Rule>
  static Rule MakeRule(GameObject* object, VisualFX* fx) {
    Rule r;
    r._object = object;
    r._vfx = fx;
    return r;
  }
  // Counts the raises of an effect's OnFinish.
  struct FinishCounter {
    int count = 0;
    void Handle(platform::Object*, const Orvelkit::EventSystem::EventArgs*) { ++count; }
  };

  PlayerStageNumber* stage = nullptr;
  Characteristic* damage = nullptr;
  TowerEntity* tower = nullptr;
  GlobalUnlocker* unlocker = nullptr;
};

TEST_F(GlobalUnlockerTest, AStageThreeObjectIsHiddenOnStagesOneAndTwoAndAppearsWithItsEffectOnTheChangeToThree) {
  VisualFX* fx = nullptr;
  GameObject* cannon = Gated("Cannon", &fx);
  auto rule = MakeRule<GlobalUnlocker::UnlockableByStageObject>(cannon, fx);
  rule._stageNumber = 3;
  unlocker->_unlocksByStage.push_back(rule);
  Frames(1);
  EXPECT_FALSE(cannon->ActiveSelf());  // stage 1

  stage->StageComplete();  // the victory on stage 1
  // The stage is now 2, still below the required 3.
  EXPECT_FALSE(cannon->ActiveSelf());
  EXPECT_FALSE(fx->gameObject()->ActiveSelf());

  // Seen by a later listener of the same change.
  struct Witness {
    // Records the state from inside the notification, which shows that the object and its effect
    // are ready before later listeners run and not just after StageComplete returns.
    GameObject* cannon;
    VisualFX* fx;
    bool shown = false, playing = false;
    void Handle(int) {
      shown = cannon->ActiveInHierarchy();
      playing = fx->gameObject()->ActiveInHierarchy() && fx->Particles()->IsPlaying();
    }
  } witness{cannon, fx};
  // Added after the first frame, when the unlocker is already subscribed, so the witness is called
  // after it.
  stage->OnChange.Add(platform::Delegate<void(int)>::Bind<&Witness::Handle>(&witness));
  stage->StageComplete();  // the victory on stage 2
  // The delegate holds the address of a local, so it must be removed before that local goes out of
  // scope.
  stage->OnChange.Remove(platform::Delegate<void(int)>::Bind<&Witness::Handle>(&witness));
  EXPECT_TRUE(witness.shown);
  EXPECT_TRUE(witness.playing);

  // The flash hides itself when it reports its end.
  Host().RunSeconds(0.6);
  EXPECT_TRUE(cannon->ActiveSelf());
  EXPECT_FALSE(fx->gameObject()->ActiveSelf());
  // The unlock handler has removed itself after the finish; if it stayed, handlers would pile up
  // on the effect.
  EXPECT_EQ(fx->OnFinish.Count(), 0u);
}

TEST_F(GlobalUnlockerTest, AnObjectAlreadyShownPlaysNoEffectWhenTheRulesAreAppliedAgain) {
  VisualFX* fx = nullptr;
  GameObject* banner = Gated("Banner", &fx);
  auto rule = MakeRule<GlobalUnlocker::UnlockableByStageObject>(banner, fx);
  rule._stageNumber = 1;
  unlocker->_unlocksByStage.push_back(rule);
  // Active as loaded and its rule holds: no flash at start.
  Frames(1);
  EXPECT_TRUE(banner->ActiveSelf());
  EXPECT_FALSE(fx->gameObject()->ActiveSelf());
  stage->StageComplete();
  stage->StageComplete();
  // The stage is now 3 and the rule asks for 1, so the rule is met at its number or above. Being
  // met again must not replay the flash on a visible object.
  EXPECT_FALSE(fx->gameObject()->ActiveSelf());
  EXPECT_EQ(fx->OnFinish.Count(), 0u);
}

TEST_F(GlobalUnlockerTest, AnObjectInactiveAsLoadedWhoseRuleHoldsFlashesAtStart) {
  VisualFX* fx = nullptr;
  GameObject* banner = Gated("Banner", &fx);
  banner->SetActive(false);
  // The stage number keeps its default, which the first stage already satisfies.
  unlocker->_unlocksByStage.push_back(MakeRule<GlobalUnlocker::UnlockableByStageObject>(banner, fx));
  Frames(1);
  EXPECT_TRUE(banner->ActiveSelf());
  // Unlike an object that is already visible at load, this one goes from hidden to shown, and that
  // transition starts the flash.
  EXPECT_TRUE(fx->gameObject()->ActiveSelf());
}

TEST_F(GlobalUnlockerTest, TwoRulesOnOneCharacteristicApplyOncePerUpgrade) {
  VisualFX* fx = nullptr;
  GameObject* first = Gated("First", &fx);
  GameObject* second = Gated("Second");
  auto a = MakeRule<GlobalUnlocker::UnlockableByCharacteristicValue>(first, fx);
  a._characteristic = damage;
  a._value = 125;
  auto b = MakeRule<GlobalUnlocker::UnlockableByCharacteristicValue>(second, nullptr);
  b._characteristic = damage;
  b._value = 150;
  unlocker->_unlocksByCharacteristics = {a, b};
  Frames(1);
  // Both rules watch the same asset but share one subscription; with two, each upgrade would apply
  // the rules twice.
  EXPECT_EQ(damage->OnUpgrade.Count(), 1u);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_FALSE(second->ActiveSelf());

  // The flash plays once, on the upgrade that first shows its object.
  FinishCounter finishes;
  fx->OnFinish.Add(Orvelkit::EventSystem::SenderHandler::Bind<&FinishCounter::Handle>(&finishes));
  damage->Upgrade();  // 125
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(fx->OnFinish.Count(), 2u);  // the counter and one unlock handler
  damage->Upgrade();  // 150
  EXPECT_TRUE(second->ActiveSelf());
  // The second upgrade shows only the second object. Another handler here would mean that the
  // first object's effect had been started again.
  EXPECT_EQ(fx->OnFinish.Count(), 2u);
  Host().RunSeconds(0.6);
  EXPECT_EQ(finishes.count, 1);
}

TEST_F(GlobalUnlockerTest, TowerRulesFollowTheLevel) {
  GameObject* right = Gated("RightCannon");
  auto rule = MakeRule<GlobalUnlocker::UnlockableByTowerLevel>(right, nullptr);
  rule._tower = tower;
  rule._level = 2;
  // The same rule is listed twice on purpose, to show that the tower too gets a single
  // subscription.
  unlocker->_unlocksByTower = {rule, rule};
  Frames(1);
  EXPECT_EQ(tower->OnUpgrade.Count(), 1u);
  EXPECT_FALSE(right->ActiveSelf());
  // The level goes from 1 to 2, which meets the rule.
  tower->Upgrade();
  EXPECT_TRUE(right->ActiveSelf());
}

TEST_F(GlobalUnlockerTest, ARuleWithoutItsObjectIsLoggedAndTheOthersStillApply) {
  GameObject* shown = Gated("Shown");
  // Starts hidden, so finding it active later proves that its rule was applied.
  shown->SetActive(false);
  GlobalUnlocker::UnlockableByStageObject broken;  // no object
  // The broken rule comes first, so a failure that ended the loop would keep the second from being
  // applied.
  unlocker->_unlocksByStage = {broken, MakeRule<GlobalUnlocker::UnlockableByStageObject>(shown, nullptr)};
  platform::Log::Capture log;
  Frames(1);
  EXPECT_TRUE(log.Has(platform::LogLevel::Error, "stage rule has no object"));
  EXPECT_TRUE(shown->ActiveSelf());
}

TEST_F(GlobalUnlockerTest, ADestroyedUnlockerLetsGoOfTheAssets) {
  auto rule = MakeRule<GlobalUnlocker::UnlockableByCharacteristicValue>(Gated("X"), nullptr);
  rule._characteristic = damage;
  unlocker->_unlocksByCharacteristics = {rule};
  auto towerRule = MakeRule<GlobalUnlocker::UnlockableByTowerLevel>(Gated("Y"), nullptr);
  towerRule._tower = tower;
  unlocker->_unlocksByTower = {towerRule};
  Frames(1);
  platform::Object::Destroy(unlocker->gameObject());
  Frames(1);
  // The stage subscription comes from SetUp, so all three kinds of source are covered without a
  // stage rule.
  EXPECT_EQ(stage->OnChange.Count(), 0u);
  EXPECT_EQ(damage->OnUpgrade.Count(), 0u);
  EXPECT_EQ(tower->OnUpgrade.Count(), 0u);
  // Raises the event once more to show that no handler into the destroyed unlocker is left to run.
  EXPECT_NO_THROW(stage->StageComplete());
}

class LogicUnlockerTest : public GlobalUnlockerTest {};

TEST_F(LogicUnlockerTest, FiresOnceOnItsFirstEnableAndRemovesItself) {
  std::vector<std::string> calls;
  platform::Log::Capture log;
  GameObject* gate = nullptr;
  {
    platform::Engine::Construction build;  // as the scene is built: fields first, then enable
    gate = GameObject::Create("Gate");
    // The throwing callback sits in the middle, so the list shows both that the earlier one ran
    // and that the later one still runs after the error is logged.
    gate->AddComponent<LogicUnlocker>()->_onUnlock = {[&] { calls.push_back("EnableDifferentEnemies"); },
                                                     [&] { throw std::runtime_error("broken binding"); },
                                                     [&] { calls.push_back("DisableImmortal"); }};
  }
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"EnableDifferentEnemies", "DisableImmortal"}));
  EXPECT_TRUE(log.Has(platform::LogLevel::Error, "broken binding"));
  EXPECT_EQ(gate->GetComponent<LogicUnlocker>(), nullptr);
  // Switching the object off and on gives a second enable, which must not repeat the callbacks.
  gate->SetActive(false);
  gate->SetActive(true);
  Frames(1);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(gate->IsAlive());
}

TEST_F(LogicUnlockerTest, AGatedObjectFiresWhenAStageRuleShowsIt) {
  GameObject* gate = GameObject::Create("Gate");
  // Hidden before the component is added, so that the first enable comes from the stage rule and
  // not from creation.
  gate->SetActive(false);
  int fired = 0;
  gate->AddComponent<LogicUnlocker>()->_onUnlock = {[&] { ++fired; }};
  auto rule = MakeRule<GlobalUnlocker::UnlockableByStageObject>(gate, nullptr);
  rule._stageNumber = 2;
  unlocker->_unlocksByStage = {rule};
  Frames(1);
  EXPECT_EQ(fired, 0);
  stage->StageComplete();
  // No frame has run since the stage change, so the callback must fire while the rule is showing
  // the object.
  EXPECT_EQ(fired, 1);
  stage->StageComplete();
  Frames(1);
  EXPECT_EQ(fired, 1);
}

}  // namespace
