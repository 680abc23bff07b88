/*
 * Runs the application services against the headless host: which addresses are passed on for
 * opening, which device facts come back, and how a frame rate target reaches the host. The locale
 * mapping needs no engine, so its test uses no fixture.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

class ApplicationTest : public halvorn_test::HeadlessTest {};

TEST_F(ApplicationTest, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://example.com/page?a=1", true},
      {"HTTP://example.com", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"", false},
  };
  Log::Capture log;
  for (const Case& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
  EXPECT_EQ(Host().OpenedUrls(), (std::vector<std::string>{"https://example.com/page?a=1", "HTTP://example.com"}));
  // Six of the eight cases are refused, the empty address among them, and the total matches one
  // warning for each.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Refused"), 6);
}

TEST_F(ApplicationTest, DeviceFactsComeFromTheHost) {
  EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::English);
  EXPECT_FALSE(Application::IsMobilePlatform());
  EXPECT_EQ(Application::OperatingSystem(), "Linux (headless)");
  EXPECT_EQ(Application::PersistentDataPath(), Host().DataFolder());
  Application::SetTargetFrameRate(30);
  // The target is a rate and the host keeps a step, so 30 frames a second reads back as 1/30 s.
  EXPECT_DOUBLE_EQ(Host().FrameStep(), 1.0 / 30.0);
}

TEST(LocaleTest, LocaleNamesMapToLanguages) {
  EXPECT_EQ(LanguageFromLocale("ru_RU.UTF-8"), SystemLanguage::Russian);
  EXPECT_EQ(LanguageFromLocale("uk-UA"), SystemLanguage::Ukrainian);
  EXPECT_EQ(LanguageFromLocale("be"), SystemLanguage::Belarusian);
  EXPECT_EQ(LanguageFromLocale("de_DE"), SystemLanguage::German);
  EXPECT_EQ(LanguageFromLocale("C"), SystemLanguage::Unknown);
}

}  // namespace
