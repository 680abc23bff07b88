/*
 * Pins how a text table is loaded, looked up and switched between languages, on a
 * LocalizationSystem object and through the static Localization calls that reach the newest living
 * one. The fixture loads a small two-language table into a fresh system for each of its tests, and
 * that system is also the one the static calls find. Log captures check the other half of the
 * behaviour: which problems are reported, at what level and how often. The last test reads the
 * game's own table and compares the loaded system with the raw JSON.
 */
#include "platform/ui/localization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/asset_paths.h"
#include "platform/core/log.h"

using namespace platform;

namespace {

// only_en lacks a Russian text on purpose: the missing-key test needs a key that exists in one
// language and not in the other.
constexpr const char* kTable = R"({
  "languages": ["ENG", "RU"],
  "texts": {
    "lv": {"ENG": "Lv. {0}", "RU": "Ур. {0}"},
    "fail": {"ENG": "Failed at {0}% of stage {1}", "RU": "Поражение на {0}% уровня {1}"},
    "only_en": {"ENG": "English only"}
  }
})";

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading reports the gap in only_en as a warning, so a capture is held around the load.
    Log::Capture quiet;
    ASSERT_TRUE(texts.LoadJson(kTable));
  }
  LocalizationSystem texts;
};

// Keeps the codes instead of a count, so a test sees both how often the notice came and which
// language it named.
struct Counter {
  std::vector<std::string> seen;
  void Push(const std::string& code) { seen.push_back(code); }
};

TEST_F(LocalizationTest, TheFirstListedLanguageIsCurrentAndSwitchingChangesEveryLookup) {
  EXPECT_EQ(texts.Language(), "ENG");
  EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"ENG", "RU"}));
  EXPECT_EQ(texts.Get("lv"), "Lv. {0}");
  Counter changes;
  texts.OnLanguageChange.Add(Delegate<void(const std::string&)>::Bind<&Counter::Push>(&changes));
  EXPECT_TRUE(texts.SetLanguage("RU"));
  EXPECT_TRUE(texts.SetLanguage("RU"));  // already current: no second notice
  EXPECT_EQ(texts.Get("lv"), "Ур. {0}");
  EXPECT_EQ(changes.seen, std::vector<std::string>{"RU"});
}

TEST_F(LocalizationTest, AnUnknownLanguageIsLoggedAndTheCurrentOneStays) {
  Log::Capture log;
  EXPECT_FALSE(texts.SetLanguage("DE"));
  EXPECT_FALSE(texts.SetLanguage(""));
  EXPECT_EQ(texts.Language(), "ENG");
  // The empty code is handled like an unknown one, so the two calls give two warnings.
  EXPECT_EQ(log.Count(LogLevel::Warning, "no texts for language"), 2);
}

TEST_F(LocalizationTest, AMissingKeyGivesTheKeyAndIsLoggedOncePerKeyAndLanguage) {
  Log::Capture log;
  EXPECT_EQ(texts.Get("nope"), "nope");
  EXPECT_EQ(texts.Get("nope"), "nope");
  EXPECT_EQ(texts.Get("only_en"), "English only");
  texts.SetLanguage("RU");
  EXPECT_EQ(texts.Get("nope"), "nope");
  EXPECT_EQ(texts.Get("only_en"), "only_en");
  EXPECT_EQ(texts.Get("only_en"), "only_en");
  EXPECT_EQ(log.Count(LogLevel::Warning, "'nope' is missing in language 'ENG'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'nope' is missing in language 'RU'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'only_en' is missing in language 'RU'"), 1);
  // Five lookups miss, but they cover three pairs of key and language: nope in ENG, nope in RU and
  // only_en in RU. The total also shows that nothing else warned.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(LocalizationTest, TryGetAndExistsNeverLog) {
  Log::Capture log;
  EXPECT_EQ(texts.TryGet("nope"), nullptr);
  EXPECT_FALSE(texts.Exists("nope"));
  ASSERT_NE(texts.TryGet("lv"), nullptr);
  EXPECT_EQ(*texts.TryGet("lv"), "Lv. {0}");
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LocalizationTest, FormatFillsPlaceholdersWithNumbersAndTexts) {
  LocalizationSystem& t = texts;
  // The Format calls run while this array is initialized, so they use the English texts; the
  // switch to Russian comes after the comparison loop.
  struct Case {
    std::string got, expected;
  } cases[] = {
      {Localization::Format("lv", 7), "Lv. 7"},
      {Localization::Format("fail", 45, 12), "Failed at 45% of stage 12"},
      {Localization::Format("fail", -3, std::string("x")), "Failed at -3% of stage x"},
      {Localization::Format("fail", "half", 2.5), "Failed at half% of stage 2.5"},
      {Localization::Format("fail", 1), "Failed at 1% of stage {1}"},  // a missing argument stays visible
      {t.Format("lv", {"9"}), "Lv. 9"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  t.SetLanguage("RU");
  // The largest 32-bit int must come out digit for digit, without group separators.
  EXPECT_EQ(Localization::Format("lv", 2147483647), "Ур. 2147483647");
}

TEST_F(LocalizationTest, TheFacadeReachesTheNewestLivingSystem) {
  EXPECT_EQ(LocalizationSystem::Current(), &texts);
  {
    LocalizationSystem other;
    // This system has loaded no table; its first text also makes RU its current language, as the
    // next check shows.
    other.SetText("RU", "lv", "уровень");
    EXPECT_EQ(Localization::Language(), "RU");
    EXPECT_EQ(Localization::Get("lv"), "уровень");
  }
  // The inner system is destroyed, so the static calls reach the fixture's system again, still in
  // English.
  EXPECT_EQ(Localization::Get("lv"), "Lv. {0}");
  EXPECT_TRUE(Localization::SetLanguage("RU"));
  EXPECT_EQ(texts.Language(), "RU");
  EXPECT_TRUE(Localization::Exists("lv"));
  EXPECT_EQ(Localization::TryGet("nope"), nullptr);
}

// A plain TEST, because the fixture would create a system and the static calls would find it.
TEST(LocalizationFacadeTest, WithoutASystemTextsAreEmptyAndNothingCrashes) {
  ASSERT_EQ(LocalizationSystem::Current(), nullptr);
  Log::Capture log;
  EXPECT_EQ(Localization::Get("lv"), "");
  EXPECT_EQ(Localization::Format("lv", 3), "");
  EXPECT_FALSE(Localization::SetLanguage("RU"));
  EXPECT_EQ(Localization::Language(), "");
  // Zero warnings are accepted as well as one, so the result does not depend on whether something
  // earlier in the process already triggered the message.
  EXPECT_LE(log.Count(LogLevel::Warning, "No localization"), 1);
}

TEST_F(LocalizationTest, DamagedTablesAddNothing) {
  // In IllFormedUtf8, C3 opens a two-byte sequence whose second byte must lie in 80 to BF, but 28
  // follows. The text is joined from pieces because a raw literal would keep the \x escapes as
  // plain characters.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"NotJson", R"({"languages": ["ENG"], "texts": {)"},
      {"IllFormedUtf8", std::string(R"({"languages": ["ENG"], "texts": {"bad": {"ENG": ")") + "\xC3\x28" + "\"}}}"},
      {"NoLanguages", R"({"texts": {"a": {"ENG": "A"}}})"},
      {"NoTexts", R"({"languages": ["ENG"]})"},
      {"EmptyLanguageList", R"({"languages": [], "texts": {}})"},
      {"NotAnObject", R"(["ENG"])"},
  };
  for (const Case& c : cases) {
    Log::Capture log;
    EXPECT_FALSE(texts.LoadJson(c.text)) << c.name;
    EXPECT_TRUE(log.Has(LogLevel::Error, "Localization")) << c.name;
    EXPECT_FALSE(texts.Exists("bad")) << c.name;
    EXPECT_FALSE(texts.Exists("a")) << c.name;
  }
  // The same system went through all the cases, so its two languages show that even the empty
  // language list did not replace what was loaded before.
  EXPECT_EQ(texts.Languages().size(), 2u);
  Log::Capture log;
  EXPECT_FALSE(texts.LoadFile("/nonexistent/localization.json"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "cannot be read"));
}

TEST_F(LocalizationTest, BadEntriesAreSkippedAndGapsReportedAtLoad) {
  Log::Capture log;
  // Bad data is dropped per value, not per file: number loses its English 5 but keeps its Russian
  // text, flat is dropped whole, and the load still succeeds.
  EXPECT_TRUE(texts.LoadJson(R"({"languages": ["ENG", "RU"], "texts": {
      "ok": {"ENG": "OK", "RU": "Да"},
      "half": {"ENG": "Half"},
      "number": {"ENG": 5, "RU": "пять"},
      "flat": "not an object",
      "extra": {"ENG": "E", "RU": "Е", "DE": "E"}}})"));
  EXPECT_EQ(texts.Get("ok"), "OK");
  EXPECT_FALSE(texts.Exists("number"));
  EXPECT_FALSE(texts.Exists("flat"));
  texts.SetLanguage("RU");
  EXPECT_EQ(texts.Get("number"), "пять");
  // Exists asks about the current language. half has an English text, but the language is now RU.
  EXPECT_FALSE(texts.Exists("half"));
  EXPECT_FALSE(texts.HasLanguage("DE"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "'half' has no 'RU' text"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "'number'"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "'flat'"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "unlisted language 'DE'"));
}

TEST(LocalizationToLowerTest, LowersLatinAndCyrillicAndKeepsTheRest) {
  // U+0410 to U+042F are lowered by adding 0x20, but U+0400 to U+040F by adding 0x50, so Ё needs
  // another step than its alphabet neighbours. From Р on the lead byte changes too: D0 A0 becomes
  // D1 80, so changing only the second byte would give a wrong letter.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Lv. 12", "lv. 12"},
      {"Ур. 12", "ур. 12"},
      {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
      {"ЀЂЇЎЏ", "ѐђїўџ"},
      {"уже строчные, [b]MIX[/b] 5%", "уже строчные, [b]mix[/b] 5%"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Localization::ToLower(c.text), c.expected) << c.text;
}

// The game's own table: both languages complete, real translations, and the
// format texts the game fills hold their placeholder.
TEST(ShippedLocalizationTest, EveryKeyHasBothLanguagesAndTheGameKeysAreThere) {
  LocalizationSystem texts;
  Log::Capture log;
  ASSERT_TRUE(texts.LoadFile(AssetPath("localization.json")));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
  EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"ENG", "RU"}));

  // The file is parsed again because Get answers a missing text with the key, which would hide a
  // gap; here a missing text becomes an empty string.
  std::ifstream in(AssetPath("localization.json"));
  const auto doc = nlohmann::json::parse(in);
  for (const auto& [key, entry] : doc["texts"].items()) {
    const std::string en = entry.value("ENG", ""), ru = entry.value("RU", "");
    EXPECT_FALSE(en.empty()) << key;
    // D0 is the UTF-8 lead byte of U+0400 to U+043F, which holds the Russian capitals and the
    // small letters а to п.
    EXPECT_NE(ru.find("\xD0"), std::string::npos) << key << ": the Russian text has no Cyrillic letters";
    EXPECT_EQ(en.find("{0}") != std::string::npos, ru.find("{0}") != std::string::npos) << key;
  }
  for (const char* key : {"best_level", "aspd_n", "damage_n", "lv", "record", "level_complete", "level_fail"}) {
    for (const char* code : {"ENG", "RU"}) {
      texts.SetLanguage(code);
      ASSERT_TRUE(texts.Exists(key)) << key << " " << code;
      EXPECT_NE(texts.Get(key).find("{0}"), std::string::npos) << key << " " << code;
    }
  }
  // RU is still current from the loop above, so this asks for the Russian texts.
  for (const char* key : {"tutorial_hint_death", "character_damage", "character_shooting_speed", "tower_left",
                          "tower_right", "crit_chance_n", "crit_damage_n"})
    EXPECT_TRUE(texts.Exists(key)) << key;
}

}  // namespace
