/*
 * Drives an AudioSystem against a backend that records plays, bus changes and prepared groups
 * instead of making sound. Groups are validated when added, by hand or from JSON; Play then finds
 * the group, picks a variation and hands the backend the clip with its volume and bus, so most
 * tests compare what was asked with what was recorded. Bad input is expected to be clamped or
 * refused and reported through Log, which tests catch with a Capture. The last test covers the
 * static AudioManager, which forwards to the newest AudioSystem still alive.
 */
#include "platform/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "platform/audio/recording_audio_backend.h"
#include "platform/backends/headless/headless_host.h"
#include "platform/core/asset_paths.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

using namespace platform;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : audio(backend) {}
  // Builds a valid group unless a test overrides something. Pitch keeps the default of SoundGroup,
  // so the pitch cases build the struct directly.
  SoundGroup Group(std::string name, std::vector<std::string> variations, std::string bus = "FX",
                   float volume = 1.0f) {
    return {.name = std::move(name), .bus = std::move(bus), .variations = std::move(variations), .volume = volume};
  }
  // Declared before the audio system, which is built on it and so has to be destroyed first.
  RecordingAudioBackend backend;
  AudioSystem audio;
};

TEST_F(AudioTest, TheTwoGameBusesExistAtFullVolumeAndTheBackendKnowsThem) {
  EXPECT_EQ(audio.BusVolume("FX"), 1.0f);
  EXPECT_EQ(audio.BusVolume("UI"), 1.0f);
  EXPECT_EQ(backend.BusVolume("FX"), 1.0f);
  EXPECT_EQ(backend.BusVolume("UI"), 1.0f);
  // An unknown bus gives no value at all, which keeps it apart from a bus turned down to 0.
  EXPECT_EQ(audio.BusVolume("Music"), std::nullopt);
}

TEST_F(AudioTest, APlayCarriesTheGroupsBusAndVolumeAndTheBusLevelOfThatMoment) {
  ASSERT_TRUE(audio.AddGroup(Group("click", {"sounds/click.wav"}, "UI", 0.5f)));
  audio.SetBusVolume("UI", 0.0f);
  // Each play stores the bus level of its own moment, so raising the bus afterwards must not alter
  // this entry.
  audio.Play("click", 0.8f);
  audio.SetBusVolume("UI", 1.0f);
  audio.Play("click");
  ASSERT_EQ(backend.Plays().size(), 2u);
  const auto& muted = backend.Plays()[0];
  EXPECT_EQ(muted.group, "click");
  EXPECT_EQ(muted.clip, "sounds/click.wav");
  EXPECT_EQ(muted.bus, "UI");
  // Group volume times play volume, 0.5 x 0.8 = 0.4; the bus level of 0 is kept separately and not
  // multiplied in.
  EXPECT_FLOAT_EQ(muted.volume, 0.4f);
  EXPECT_EQ(muted.busVolume, 0.0f);
  EXPECT_FLOAT_EQ(backend.Plays()[1].volume, 0.5f);
  EXPECT_EQ(backend.Plays()[1].busVolume, 1.0f);
  // One entry despite two plays: the group is not prepared again for each play.
  EXPECT_EQ(backend.Prepared(), std::vector<std::string>{"click"});
}

TEST_F(AudioTest, PastTheRecordLimitPlaysAreOnlyCounted) {
  ASSERT_TRUE(audio.AddGroup(Group("shoot", {"sounds/shoot_1.wav"})));
  ASSERT_TRUE(audio.AddGroup(Group("hit", {"sounds/hit.wav"})));
  // The limit bounds the detailed list across groups. The counters go on, so the hit played after
  // the list is full still shows up as 1, and the total as 5 + 1 = 6.
  backend.SetRecordLimit(2);
  for (int i = 0; i < 5; ++i) audio.Play("shoot");
  audio.Play("hit");
  EXPECT_EQ(backend.Plays().size(), 2u);
  EXPECT_EQ(backend.PlayCount("shoot"), 5);
  EXPECT_EQ(backend.PlayCount("hit"), 1);
  EXPECT_EQ(backend.TotalPlays(), 6);
  backend.Clear();
  EXPECT_EQ(backend.PlayCount("shoot"), 0);
}

TEST_F(AudioTest, VariationsArePickedUniformlyAndRepeatablyForASeed) {
  ASSERT_TRUE(audio.AddGroup(Group("shoot", {"a", "b", "c"})));
  for (int i = 0; i < 3000; ++i) audio.Play("shoot");
  std::map<std::string, int> counts;
  for (const auto& p : backend.Plays()) ++counts[p.clip];
  ASSERT_EQ(counts.size(), 3u);
  // An even choice puts 1000 plays on each clip with a standard deviation of about 26, so 150
  // leaves a wide margin while still catching a skewed pick.
  for (const auto& [clip, n] : counts) EXPECT_NEAR(n, 1000, 150) << clip;

  // A second system has to start the same sequence from its beginning, not continue the first
  // one's, for the 50 clips to match.
  RecordingAudioBackend otherBackend;
  AudioSystem again(otherBackend);
  ASSERT_TRUE(again.AddGroup(Group("shoot", {"a", "b", "c"})));
  for (int i = 0; i < 50; ++i) again.Play("shoot");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(otherBackend.Plays()[i].clip, backend.Plays()[i].clip) << i;
}

TEST_F(AudioTest, PlayingSoundsDoesNotShiftTheGameplayRandomSequence) {
  ASSERT_TRUE(audio.AddGroup(Group("shoot", {"a", "b", "c"})));
  auto draws = [&](bool withSounds) {
    // A new host with the same seed restarts the gameplay sequence for each run. If picking a
    // variation drew from it, the numbers taken after a sound would shift and the two lists would
    // differ.
    headless::HeadlessHost host({.seed = 42});
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) {
      if (withSounds) audio.Play("shoot");
      out.push_back(Random::Range(0, 1000));
    }
    return out;
  };
  EXPECT_EQ(draws(true), draws(false));
}

TEST_F(AudioTest, AnUnknownGroupIsLoggedOncePerNameAndPlaysNothing) {
  Log::Capture log;
  audio.Play("boom");
  audio.Play("boom");
  audio.Play("");
  EXPECT_TRUE(backend.Plays().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "'boom'"), 1);
  // The empty name is treated like any other unknown one and gets its own single warning.
  EXPECT_EQ(log.Count(LogLevel::Warning, "''"), 1);
}

TEST_F(AudioTest, BusVolumesAreClampedAndUnknownBusesChangeNothing) {
  Log::Capture log;
  struct Case {
    // NaN is lowered to 0 like a negative request. Only 0.25 passes unchanged, which leaves the
    // three clamp warnings counted below.
    float requested, expected;
  } cases[] = {{0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases) {
    audio.SetBusVolume("FX", c.requested);
    EXPECT_EQ(audio.BusVolume("FX"), c.expected) << c.requested;
    EXPECT_EQ(backend.BusVolume("FX"), c.expected) << c.requested;
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "clamped"), 3);
  // Taken after the valid changes, to show that requests for a missing bus never reach the
  // backend. That warning comes once for two calls.
  const size_t changes = backend.BusChanges().size();
  audio.SetBusVolume("Music", 0.5f);
  audio.SetBusVolume("Music", 0.5f);
  EXPECT_EQ(backend.BusChanges().size(), changes);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no bus 'Music'"), 1);
}

TEST_F(AudioTest, AnOutOfRangePlayVolumeIsClamped) {
  ASSERT_TRUE(audio.AddGroup(Group("hit", {"hit.wav"})));
  Log::Capture log;
  audio.Play("hit", 3.0f);
  audio.Play("hit", -2.0f);
  ASSERT_EQ(backend.Plays().size(), 2u);
  EXPECT_EQ(backend.Plays()[0].volume, 1.0f);
  EXPECT_EQ(backend.Plays()[1].volume, 0.0f);
  // Both plays still happen at the nearest limit, and each one warns.
  EXPECT_EQ(log.Count(LogLevel::Warning, "clamped"), 2);
}

TEST_F(AudioTest, BadGroupsAreRejectedWithAReason) {
  ASSERT_TRUE(audio.AddGroup(Group("taken", {"x"})));
  struct Case {
    SoundGroup group;
    const char* reason;
  };
  // Each group breaks one rule, and the text beside it must appear in the logged error. Zero and
  // NaN pitch are both refused.
  std::vector<Case> cases = {
      {Group("", {"x"}), "needs a name"},
      {Group("taken", {"y"}), "defined twice"},
      {Group("silent", {}), "no variations"},
      {Group("blank", {"x", ""}), "empty variation"},
      {Group("lost", {"x"}, "Music"), "unknown bus"},
      {Group("loud", {"x"}, "FX", 1.5f), "volume outside"},
      {SoundGroup{.name = "still", .variations = {"x"}, .pitch = 0.0f}, "pitch"},
      {SoundGroup{.name = "nan", .variations = {"x"}, .pitch = std::nanf("")}, "pitch"},
  };
  for (Case& c : cases) {
    Log::Capture log;
    // Copied before the group is moved into AddGroup, after which its members can no longer be
    // relied on.
    const std::string name = c.group.name;
    EXPECT_FALSE(audio.AddGroup(std::move(c.group))) << c.reason;
    EXPECT_TRUE(log.Has(LogLevel::Error, c.reason)) << c.reason;
  }
  EXPECT_EQ(audio.GroupCount(), 1u);
  // The refused duplicate offered "y", so finding "x" shows that the first definition was not
  // replaced.
  EXPECT_EQ(audio.FindGroup("taken")->variations, std::vector<std::string>{"x"});
}

TEST_F(AudioTest, SoundDataLoadsGoodEntriesAndSkipsBadOnes) {
  Log::Capture log;
  // Bad entries do not fail the load; they are logged and skipped. The "voice" group uses a bus
  // defined in the same text, so buses have to be known before groups are checked.
  EXPECT_TRUE(audio.LoadJson(R"({
    "buses": [{"name": "Voice", "volume": 0.5}, {"volume": 1}],
    "groups": [
      {"name": "hit", "bus": "FX", "variations": ["hit_1.wav", "hit_2.wav"], "volume": 0.5, "pitch": 1.2},
      {"name": "voice", "bus": "Voice", "variations": ["v.wav"]},
      {"name": "broken", "variations": [1, 2]},
      {"name": "nobus", "bus": "Nowhere", "variations": ["n.wav"]},
      "not an object"
    ]})"));
  EXPECT_EQ(audio.GroupCount(), 2u);
  ASSERT_NE(audio.FindGroup("hit"), nullptr);
  EXPECT_EQ(audio.FindGroup("hit")->variations.size(), 2u);
  EXPECT_FLOAT_EQ(audio.FindGroup("hit")->pitch, 1.2f);
  EXPECT_EQ(audio.FindGroup("voice")->bus, "Voice");
  EXPECT_EQ(audio.BusVolume("Voice"), 0.5f);
  EXPECT_EQ(log.Count(LogLevel::Error), 4);  // the nameless bus, "broken", "nobus", the text
}

TEST_F(AudioTest, DamagedSoundDataAddsNothing) {
  Log::Capture log;
  // The text breaks off after a complete group, and even that group must not be added. The next
  // call passes valid JSON whose top level is an array, and the third names a missing file; each
  // logs one error.
  EXPECT_FALSE(audio.LoadJson(R"({"groups": [{"name": "hit", "variations": ["a"]})"));
  EXPECT_FALSE(audio.LoadJson("[1, 2]"));
  EXPECT_FALSE(audio.LoadFile("/nonexistent/sounds.json"));
  EXPECT_EQ(audio.GroupCount(), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(AudioTest, TheShippedSoundsLoadCleanlyAndAllSoundOnTheGameBuses) {
  Log::Capture log;
  ASSERT_TRUE(audio.LoadFile(AssetPath("sounds.json")));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  for (const char* name :
       {"session_start", "session_finish", "stage_finish", "shoot", "player_damage", "enemy_destroy"}) {
    // A load can succeed although entries were skipped, so each name is looked up on its own.
    const SoundGroup* g = audio.FindGroup(name);
    ASSERT_NE(g, nullptr) << name;
    EXPECT_TRUE(g->bus == "FX" || g->bus == "UI") << name;
  }
  // Each loaded group must have been announced to the backend before its first play.
  EXPECT_EQ(backend.Prepared().size(), audio.GroupCount());
}

TEST(AudioManagerTest, TheFacadeReachesTheNewestLivingSystem) {
  RecordingAudioBackend first, second;
  // Held by pointer so that the systems can be destroyed in an order of the test's choosing.
  auto older = std::make_unique<AudioSystem>(first);
  older->AddGroup({.name = "a", .variations = {"a.wav"}});
  {
    // Becomes current on construction and hands the place back to the older system when this scope
    // ends.
    AudioSystem newer(second);
    newer.AddGroup({.name = "a", .variations = {"a.wav"}});
    EXPECT_EQ(AudioSystem::Current(), &newer);
    AudioManager::Play("a");
    AudioManager::SetBusVolume("UI", 0.0f);
    EXPECT_EQ(AudioManager::BusVolume("UI"), 0.0f);
  }
  EXPECT_EQ(AudioSystem::Current(), older.get());
  AudioManager::Play("a");
  EXPECT_EQ(first.PlayCount("a"), 1);
  EXPECT_EQ(second.PlayCount("a"), 1);
  // The 0 set through the facade went to the newer system only, so the older one still has its
  // full level.
  EXPECT_EQ(AudioManager::BusVolume("UI"), 1.0f);

  // Going out of order unlinks the older one and keeps the newer current.
  RecordingAudioBackend third;
  auto newest = std::make_unique<AudioSystem>(third);
  older.reset();
  EXPECT_EQ(AudioSystem::Current(), newest.get());
  newest.reset();
  EXPECT_EQ(AudioSystem::Current(), nullptr);
  Log::Capture log;
  AudioManager::Play("a");  // nothing installed: no crash, nothing to play
  AudioManager::SetBusVolume("FX", 1.0f);
  EXPECT_EQ(AudioManager::BusVolume("FX"), std::nullopt);
  // Zero is accepted as well, so the result does not depend on whether a one-time warning was
  // already used up earlier in the process.
  EXPECT_LE(log.Count(LogLevel::Warning, "No audio system"), 1);
}

}  // namespace
