/*
 * Checks two sound components: one that applies the stored sound setting to the audio buses, and
 * one that plays a named sound group when a game event is raised. The second fixture wires six
 * event assets to six groups, runs a frame, and then raises events directly. Results are read from
 * the recording audio backend, which shows what reached the device, including the volume of each
 * play and of its bus. Tests that index into the recorded plays first assert how many there are.
 */
#include "game/effects/handlers/global_event_sounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "game/effects/handlers/sound_initializer.h"
#include "game/progress/settings.h"
#include "platform/audio/audio_manager.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/preferences_store.h"
#include "tests/support/headless_fixture.h"

using namespace Halvorn;
using Orvelkit::EventSystem::EmptyEvent;
using Halvorn::Events::EnemyDestroyData;
using Halvorn::Events::StageFinishData;

namespace {

class SoundInitializerTest : public halvorn_test::HeadlessTest {};

TEST_F(SoundInitializerTest, TheStoredSettingSetsBothBusesInTheFirstFrame) {
  // Only a stored 1, or no stored value, gives full volume. The value 2 is there to show that not
  // every non-zero number counts as on.
  struct Case {
    std::optional<int> stored;
    float volume;
  } cases[] = {{0, 0.0f}, {1, 1.0f}, {2, 0.0f}, {std::nullopt, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    if (c.stored) {
      // The store is written before the settings asset and the component exist, so both start from
      // this case's value.
      platform::PlayerPrefs::SetInt(Settings::SOUND_KEY, *c.stored);
    } else {
      platform::PlayerPrefs::DeleteKey(Settings::SOUND_KEY);
    }
    // Half volume is neither of the expected results, so a pass means the component wrote to both
    // buses in this round and did not just find the value left by the previous case.
    platform::AudioManager::SetBusVolume("FX", 0.5f);
    platform::AudioManager::SetBusVolume("UI", 0.5f);
    auto* init = platform::GameObject::Create("Sound")->AddComponent<SoundInitializer>();
    // A fresh asset for each case, so no value held from an earlier round can leak in.
    init->_settings = Engine().CreateAsset<Settings>();
    Frames(1);
    EXPECT_EQ(platform::AudioManager::BusVolume("FX"), c.volume);
    EXPECT_EQ(platform::AudioManager::BusVolume("UI"), c.volume);
    EXPECT_EQ(Host().AudioRecord()->BusVolume("FX"), c.volume);  // reached the device too
  }
}

class GlobalEventSoundsTest : public halvorn_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    sessionStart = Engine().CreateAsset<EmptyEvent>();
    sessionFinish = Engine().CreateAsset<EmptyEvent>();
    stageFinish = Engine().CreateAsset<Events::OnStageFinish>();
    shoot = Engine().CreateAsset<EmptyEvent>();
    playerDamage = Engine().CreateAsset<Events::OnPlayerGetDamage>();
    enemyDestroy = Engine().CreateAsset<Events::OnEnemyDestroy>();
    sounds = platform::GameObject::Create("Sounds")->AddComponent<GlobalEventSounds>();
    // The assets and group names are assigned before the frame at the end of SetUp, so the
    // component has them all when that frame runs. Each group name is different, which lets a test
    // tell which event caused a play.
    sounds->_onSessionStart = sessionStart;
    sounds->_sessionStartSound = "session_start";
    sounds->_onSessionFinish = sessionFinish;
    sounds->_sessionFinishSound = "session_finish";
    sounds->_onStageFinish = stageFinish;
    sounds->_stageFinishSound = "stage_finish";
    sounds->_onShoot = shoot;
    sounds->_shootSound = "shoot";
    sounds->_onPlayerGetDamage = playerDamage;
    sounds->_playerGetDamageSound = "player_damage";
    sounds->_onEnemyDestroy = enemyDestroy;
    sounds->_enemyDestorySound = "enemy_destroy";
    Frames(1);
  }
  platform::RecordingAudioBackend& Record() { return *Host().AudioRecord(); }

  EmptyEvent* sessionStart = nullptr;
  EmptyEvent* sessionFinish = nullptr;
  Events::OnStageFinish* stageFinish = nullptr;
  EmptyEvent* shoot = nullptr;
  Events::OnPlayerGetDamage* playerDamage = nullptr;
  Events::OnEnemyDestroy* enemyDestroy = nullptr;
  GlobalEventSounds* sounds = nullptr;
};

TEST_F(GlobalEventSoundsTest, EachEventPlaysItsOwnGroupOncePerRaise) {
  struct Case {
    const char* group;
    // Wrapped in a function because the events take different arguments: none, a number, or a data
    // struct.
    std::function<void()> raise;
  } cases[] = {
      {"session_start", [&] { sessionStart->Invoke(nullptr); }},
      {"session_finish", [&] { sessionFinish->Invoke(nullptr); }},
      {"stage_finish", [&] { stageFinish->Invoke(nullptr, StageFinishData(StageResult::Victory, 1, 1, 0, 50, 3)); }},
      {"shoot", [&] { shoot->Invoke(nullptr); }},
      {"player_damage", [&] { playerDamage->Invoke(nullptr, 1); }},
      {"enemy_destroy", [&] { enemyDestroy->Invoke(nullptr, EnemyDestroyData(nullptr, true)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    // Drops the plays of the earlier cases, so the count of one below belongs to this raise alone.
    Record().Clear();
    c.raise();
    // Exactly one play also rules out an event that triggers a second group besides its own. Being
    // an assert, it stops the test before an empty list is indexed.
    ASSERT_EQ(Record().Plays().size(), 1u);
    EXPECT_EQ(Record().Plays()[0].group, c.group);
    // Asked at full volume: what reaches the device is the group's own volume.
    EXPECT_EQ(Record().Plays()[0].volume, platform::AudioSystem::Current()->FindGroup(c.group)->volume);
  }
}

TEST_F(GlobalEventSoundsTest, VictoryAndDefeatPlayTheSameSound) {
  stageFinish->Invoke(nullptr, StageFinishData(StageResult::Victory, 3, 1.0f, 10, 150, 40.0f));
  stageFinish->Invoke(nullptr, StageFinishData(StageResult::Defeat, 4, 0.3f, 2, 20, 12.0f));
  ASSERT_EQ(Record().Plays().size(), 2u);
  // The total of two above and two in this group together mean that neither result played anything
  // else.
  EXPECT_EQ(Record().PlayCount("stage_finish"), 2);
}

TEST_F(GlobalEventSoundsTest, FiveRemovalsPlayTheEnemySoundFiveTimes) {
  // No frame runs between the raises, so plays of the same group within one frame must not be
  // merged or dropped.
  for (int i = 0; i < 5; ++i) enemyDestroy->Invoke(nullptr, EnemyDestroyData(nullptr, false));
  EXPECT_EQ(Record().PlayCount("enemy_destroy"), 5);
  EXPECT_EQ(Record().Plays().size(), 5u);
}

// Muting works on the bus and not on the component: the play is still sent, and is silent only
// because its bus volume is 0. A check that merely counted plays would not notice the mute.
TEST_F(GlobalEventSoundsTest, MutedBusesStillReceiveThePlaysAtVolumeZero) {
  auto* settings = Engine().CreateAsset<Settings>();
  settings->SetSound(false);
  shoot->Invoke(nullptr);
  ASSERT_EQ(Record().Plays().size(), 1u);
  EXPECT_EQ(Record().Plays()[0].busVolume, 0.0f);
}

// The event assets outlive the component, so a handler left behind would point at a destroyed
// object. All six counts must fall to zero.
TEST_F(GlobalEventSoundsTest, ADestroyedComponentLetsGoOfTheAssets) {
  platform::Object::Destroy(sounds->gameObject());
  // The destruction takes effect during this frame, so the handler counts are read only after it.
  Frames(1);
  for (size_t count : {sessionStart->HandlerCount(), sessionFinish->HandlerCount(), stageFinish->HandlerCount(),
                       shoot->HandlerCount(), playerDamage->HandlerCount(), enemyDestroy->HandlerCount()})
    EXPECT_EQ(count, 0u);
  // Raising an event with no handlers left is allowed, and must play nothing.
  shoot->Invoke(nullptr);
  EXPECT_TRUE(Record().Plays().empty());
}

}  // namespace
