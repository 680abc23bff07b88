/*
 * Exercises the preferences store against real files in a temporary folder that is new for each
 * test. Persistence is checked by opening a second store on the same path. The failure tests put
 * junk in the file or make its folder impossible, and expect the store to log an error and carry
 * on, keeping any damaged file under another name.
 */
#include "platform/core/preferences_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"

using namespace platform;

namespace {

class PreferencesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/halvorn-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "preferences.db";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir, file;
};

TEST_F(PreferencesStoreTest, ValuesSurviveAReopenOfTheSameFile) {
  {
    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("money", 1), 1);
    // Reading with a default must not store that default. A missing or empty file passes too.
    EXPECT_FALSE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0 && store.HasKey("money"));
    store.SetInt("money", 250);
    store.SetFloat("volume", 0.5f);
    store.SetString("lang", "RU");
    // Quotes and statement text must come back unchanged as plain data.
    store.SetString("quote", "it's \"odd\"; DROP TABLE prefs; --");
    store.SetInt("gone", 3);
    store.DeleteKey("gone");
    store.SetInt("money", 260);  // overwrite
  }
  PreferencesStore again(file);
  EXPECT_EQ(again.GetInt("money"), 260);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.5f);
  EXPECT_EQ(again.GetString("lang"), "RU");
  EXPECT_EQ(again.GetString("quote"), "it's \"odd\"; DROP TABLE prefs; --");
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_TRUE(again.IsPersistent());
}

TEST_F(PreferencesStoreTest, AValueOfAnotherKindReadsAsTheDefault) {
  PreferencesStore store(file);
  store.SetString("sound", "on");
  // The stored text is not converted; the caller's default of 1 comes back as if the key were
  // absent.
  EXPECT_EQ(store.GetInt("sound", 1), 1);
  EXPECT_FLOAT_EQ(store.GetFloat("sound", 2.0f), 2.0f);
}

TEST_F(PreferencesStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsFromDefaults) {
  {
    std::ofstream garbage(file, std::ios::binary);
    garbage << "this is not a database, but the player's only copy of it";
  }
  Log::Capture log;
  PreferencesStore store(file);
  EXPECT_EQ(store.GetInt("money", 1), 1);
  EXPECT_TRUE(log.Has(LogLevel::Error, "damaged"));
  ASSERT_FALSE(store.MovedAside().empty());
  std::ifstream kept(store.MovedAside());
  std::string content((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_NE(content.find("only copy"), std::string::npos);  // kept, not overwritten
  store.SetInt("money", 5);
  // The first store is still open here, so the value must already be readable from outside it
  // without waiting for a close.
  PreferencesStore again(file);
  EXPECT_EQ(again.GetInt("money"), 5);
}

TEST_F(PreferencesStoreTest, ASecondDamageDoesNotOverwriteTheFirstCopy) {
  for (int round = 0; round < 2; ++round) {
    // Truncating replaces whatever the previous round left at this path, so the store meets a
    // damaged file both times.
    std::ofstream garbage(file, std::ios::binary | std::ios::trunc);
    garbage << "garbage " << round;
    // Closing flushes the junk to disk before the store opens the file.
    garbage.close();
    Log::Capture log;
    PreferencesStore store(file);
    (void)store.GetInt("x");
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "preferences.db.damaged-1"));
  EXPECT_TRUE(std::filesystem::exists(dir / "preferences.db.damaged-2"));
}

TEST_F(PreferencesStoreTest, AnUnusableFolderKeepsValuesInMemoryWithoutFailing) {
  std::ofstream(dir / "blocker") << "a file where a folder should be";
  Log::Capture log;
  // The parent of this path is a regular file, so no folder can be created there.
  PreferencesStore store(dir / "blocker" / "preferences.db");
  store.SetInt("money", 9);
  EXPECT_EQ(store.GetInt("money"), 9);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(log.Has(LogLevel::Error, "cannot be used"));
}

}  // namespace
