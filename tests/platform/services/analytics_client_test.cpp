/*
 * Checks the JSON text of single events, then a client that appends events to a file in a fresh
 * temporary directory. The directory is removed at the end, after a second client has failed to
 * write below it. A last test pins the Android bridge on desktop, where looking up a class throws.
 */
#include "platform/services/analytics_client.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/services/android_bridge.h"

using namespace platform;

TEST(AnalyticsClientTest, LinesKeepParameterOrderAndShortFloats) {
  // 83.4f widened to double is about 83.4000015, so a float has to be printed in its own shortest
  // form to give 83.4.
  EXPECT_EQ(AnalyticsLine("level_finish", {{"level", 7}, {"result", std::string("Victory")}, {"time", 83.4f}}),
            R"({"name": "level_finish", "params": {"level": 7, "result": "Victory", "time": 83.4}})");
  EXPECT_EQ(AnalyticsLine("level_start", {}), R"({"name": "level_start", "params": {}})");
  EXPECT_EQ(AnalyticsLine("x", {{"quote", std::string("a\"b\n")}}), R"({"name": "x", "params": {"quote": "a\"b\n"}})");
}

TEST(AnalyticsClientTest, EventsAppendOneLineEachAndAnUnwritableFileIsLoggedOnce) {
  char pattern[] = "/tmp/halvorn-analytics-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::filesystem::path dir = pattern;
  {
    JsonLinesAnalytics client(dir / "analytics.jsonl");
    client.ReportEvent("level_start", {{"level", 1}});
    client.ReportEvent("level_start", {{"level", 2}});
    // The client is still alive here, so both lines must have reached the file by the time
    // ReportEvent returned.
    std::ifstream in(dir / "analytics.jsonl");
    std::string a, b, c;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, R"({"name": "level_start", "params": {"level": 1}})");
    EXPECT_EQ(b, R"({"name": "level_start", "params": {"level": 2}})");
    EXPECT_FALSE(std::getline(in, c));
  }
  // A regular file stands where the parent directory should be, so the path below it cannot be
  // created or opened.
  std::ofstream(dir / "blocker") << "x";
  JsonLinesAnalytics broken(dir / "blocker" / "analytics.jsonl");
  Log::Capture log;
  broken.ReportEvent("a", {});
  broken.ReportEvent("b", {});
  EXPECT_EQ(log.Count(LogLevel::Error, "Analytics"), 1);
  EXPECT_EQ(broken.Reported().size(), 2u);
  std::filesystem::remove_all(dir);
}

TEST(AndroidBridgeTest, DesktopIsNotAMobilePlatform) {
  AndroidBridge& bridge = AndroidBridge::Current();
  EXPECT_FALSE(bridge.IsAvailable());
  EXPECT_THROW(bridge.FindClass("android.os.VibrationEffect"), InvalidOperationException);
}
