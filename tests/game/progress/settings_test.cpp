/*
 * Checks how language, sound and vibration travel between the store, the device, the text table
 * and the audio buses. A setting that was never stored falls back to a default, which for the
 * language depends on the device, and reading it writes nothing. The setters store the value,
 * apply it where it has an effect and notify their own event. The last tests run
 * SettingsInitializer in a real scene to see the language applied at game start.
 */
#include "game/progress/settings.h"

#include <gtest/gtest.h>

#include "game/progress/settings_initializer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "tests/game/progress/progress_fixture.h"

using namespace Halvorn;
using halvorn_test::Recorder;
using platform::SystemLanguage;

namespace {

class SettingsTest : public halvorn_test::ProgressTest {};

struct DeviceCase {
  const char* name;
  SystemLanguage device;
  const char* expected;
};

class DeviceLanguageTest : public SettingsTest, public ::testing::WithParamInterface<DeviceCase> {};

// Restart comes first because the device language has to be in place before the Settings asset
// reads it. The Language() call matters too: it chooses the code and passes it on to the texts,
// which the next check relies on.
TEST_P(DeviceLanguageTest, AFirstStartFollowsTheDeviceAndWritesNothing) {
  Restart(GetParam().device);
  Settings* settings = Asset<Settings>();
  EXPECT_EQ(settings->Language(), GetParam().expected);
  EXPECT_EQ(Texts().Language(), GetParam().expected);  // the first read applied it
  EXPECT_TRUE(settings->Sound());
  EXPECT_TRUE(settings->Vibration());
  for (const char* key : {"lang", "sound", "vibro"}) EXPECT_FALSE(Store().HasKey(key)) << key;
}

// Ukrainian, Russian and Belarusian give RU and the rest give ENG. Bulgarian guards against
// choosing RU by script, and Unknown shows the fallback.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceLanguageTest,
                         ::testing::Values(DeviceCase{"Ukrainian", SystemLanguage::Ukrainian, "RU"},
                                           DeviceCase{"Russian", SystemLanguage::Russian, "RU"},
                                           DeviceCase{"Belarusian", SystemLanguage::Belarusian, "RU"},
                                           DeviceCase{"German", SystemLanguage::German, "ENG"},
                                           DeviceCase{"English", SystemLanguage::English, "ENG"},
                                           DeviceCase{"Bulgarian", SystemLanguage::Bulgarian, "ENG"},
                                           DeviceCase{"Unknown", SystemLanguage::Unknown, "ENG"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TheStoredLanguageWinsOverTheDevice) {
  Asset<Settings>()->SetLanguage("ENG");
  // A Russian device would give RU by itself, so reading ENG afterwards can only come from the
  // stored entry.
  Restart(SystemLanguage::Russian);
  EXPECT_EQ(Asset<Settings>()->Language(), "ENG");
}

// A stored flag reads as on exactly when it is the integer 1.
struct FlagCase {
  const char* name;
  int stored;  // kMissing: no entry
  bool expected;
};
// Marks the case that leaves the store empty. It must differ from the stored values under test, or
// that case would silently skip its SetInt.
constexpr int kMissing = -12345;

class StoredFlagTest : public SettingsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(StoredFlagTest, SoundAndVibrationReadTheSameRule) {
  for (const char* key : {"sound", "vibro"}) {
    if (GetParam().stored != kMissing) Store().SetInt(key, GetParam().stored);
  }
  Settings* settings = Asset<Settings>();
  EXPECT_EQ(settings->Sound(), GetParam().expected);
  EXPECT_EQ(settings->Vibration(), GetParam().expected);
}

// Two and MinusOne show that the rule is equality with 1 and not "anything but zero", while a
// missing entry counts as on.
INSTANTIATE_TEST_SUITE_P(Values, StoredFlagTest,
                         ::testing::Values(FlagCase{"Missing", kMissing, true}, FlagCase{"One", 1, true},
                                           FlagCase{"Zero", 0, false}, FlagCase{"Two", 2, false},
                                           FlagCase{"MinusOne", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ASoundEntryOfAnotherKindReadsAsTheDefault) {
  // The text "0" is not converted to a number. If it were, sound would read as off.
  Store().SetString("sound", "0");
  EXPECT_TRUE(Asset<Settings>()->Sound());
}

TEST_F(SettingsTest, SwitchingSoundStoresItSetsBothBusesThenNotifies) {
  Settings* settings = Asset<Settings>();
  Recorder<bool> changes;
  changes.Listen(settings->OnChangeSound);
  // Drops bus changes recorded so far, so that the count below covers SetSound alone.
  Audio().Clear();

  settings->SetSound(false);
  // The fallback of -1 tells a stored 0 apart from a missing entry.
  EXPECT_EQ(Store().GetInt("sound", -1), 0);
  // ASSERT ends the test here on a wrong count, since the next lines index entries 0 and 1.
  ASSERT_EQ(Audio().BusChanges().size(), 2u);
  EXPECT_EQ(Audio().BusChanges()[0].bus, "FX");
  EXPECT_EQ(Audio().BusChanges()[1].bus, "UI");
  EXPECT_EQ(Audio().BusVolume("FX"), 0.0f);
  EXPECT_EQ(Audio().BusVolume("UI"), 0.0f);
  EXPECT_FALSE(settings->Sound());

  settings->SetSound(true);
  EXPECT_EQ(Store().GetInt("sound", -1), 1);
  EXPECT_EQ(Audio().BusVolume("FX"), 1.0f);
  EXPECT_EQ(Audio().BusVolume("UI"), 1.0f);
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(changes.values, (std::vector<bool>{false, true}));
}

TEST_F(SettingsTest, SwitchingVibrationStoresItAndLeavesTheBusesAlone) {
  Settings* settings = Asset<Settings>();
  Recorder<bool> changes;
  changes.Listen(settings->OnChangeVibration);
  Audio().Clear();
  settings->SetVibration(false);
  EXPECT_EQ(Store().GetInt("vibro", -1), 0);
  EXPECT_FALSE(settings->Vibration());
  // Vibration has no bus, so a change recorded here would mean that the two switches share too
  // much code.
  EXPECT_TRUE(Audio().BusChanges().empty());
  EXPECT_EQ(changes.values, std::vector<bool>{false});
}

TEST_F(SettingsTest, SettingTheLanguageSwitchesTheTextsStoresItAndNotifies) {
  Settings* settings = Asset<Settings>();
  Recorder<std::string> changes;
  changes.Listen(settings->OnChangeLanguage);
  settings->SetLanguage("RU");
  EXPECT_EQ(Texts().Language(), "RU");
  EXPECT_EQ(Texts().Get("hello"), "RU");
  EXPECT_EQ(Store().GetString("lang"), "RU");
  EXPECT_EQ(settings->Language(), "RU");
  EXPECT_EQ(changes.values, std::vector<std::string>{"RU"});
}

// The settings and the texts may disagree: after "DE" the settings and the store say DE, while the
// texts stay at ENG.
TEST_F(SettingsTest, AnUnknownCodeIsStoredAsGivenWhileTheTextsKeepTheirLanguage) {
  Settings* settings = Asset<Settings>();
  settings->SetLanguage("DE");
  EXPECT_EQ(settings->Language(), "DE");
  EXPECT_EQ(Store().GetString("lang"), "DE");
  EXPECT_EQ(Texts().Language(), "ENG");
}

TEST_F(SettingsTest, InitializeAppliesTheStoredOrDeviceLanguageAndWritesNothing) {
  Restart(SystemLanguage::Russian);
  Asset<Settings>()->Initialize();
  EXPECT_EQ(Texts().Language(), "RU");
  EXPECT_FALSE(Store().HasKey("lang"));

  Store().SetString("lang", "ENG");
  Settings* settings = Asset<Settings>();
  EXPECT_EQ(settings->Language(), "ENG");
  // Writes behind the back of the settings object, which has already cached "ENG" from the read
  // above. Only Initialize makes it look at the store again.
  Store().SetString("lang", "RU");
  settings->Initialize();  // re-reads the store, replacing the cached "ENG"
  EXPECT_EQ(settings->Language(), "RU");
  EXPECT_EQ(Texts().Language(), "RU");
}

TEST_F(SettingsTest, TheInitializerAppliesTheStoredLanguageBeforeTheFirstFrame) {
  Store().SetString("lang", "RU");
  Settings* settings = Asset<Settings>();
  Host().GetEngine().Scenes().Register(0, "Game", [settings](platform::Scene&) {
    auto* go = platform::GameObject::Create("Settings");
    go->AddComponent<SettingsInitializer>()->_settings = settings;
  });
  Host().GetEngine().Scenes().LoadNow(0);
  // Loading the scene alone changes nothing; the component applies the language during the frame
  // that follows.
  EXPECT_EQ(Texts().Language(), "ENG");
  Host().RunFrame();
  EXPECT_EQ(Texts().Language(), "RU");
}

}  // namespace

namespace {

TEST_F(SettingsTest, AnInitializerWithoutSettingsIsLoggedAndTheGameGoesOn) {
  Host().GetEngine().Scenes().Register(0, "Game", [](platform::Scene&) {
    // _settings is left unset on purpose.
    platform::GameObject::Create("Settings")->AddComponent<SettingsInitializer>();
  });
  Host().GetEngine().Scenes().LoadNow(0);
  // The capture has to be open before the frames run. Two frames with one error show that the
  // failure is reported once and does not repeat every frame.
  platform::Log::Capture log;
  Host().RunFrames(2);
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "Start"), 1);
  EXPECT_EQ(Texts().Language(), "ENG");
}

}  // namespace
