/*
 * Reads and changes the ApplicationState held by the current Engine, so most calls here throw
 * InvalidOperationException while no engine runs. The locale lookup and the address check work on
 * their argument alone and need none. Quit and CaptureScreenshot only leave a request in that
 * state; Engine::Frame picks up the screenshot path in its rendering step.
 */
#include "platform/core/application.h"

#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/text.h"

namespace platform {

SystemLanguage LanguageFromLocale(std::string_view locale) {
  // Keeps what precedes the first separator, in lower case: "zh_CN.UTF-8" gives "zh". Without a
  // separator the whole string is the code.
  std::string code = ToLowerAscii(locale.substr(0, locale.find_first_of("_-.@")));
  struct Pair {
    const char* code;
    SystemLanguage language;
  };
  // Codes are compared whole, so "fil" does not match "fi". Several may share a language: "nb" and
  // "no" both give Norwegian.
  static constexpr Pair kTable[] = {
      {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
      {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
      {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
      {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},
      {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
      {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
      {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
      {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian},
      {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
      {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
      {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
      {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
      {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
      {"vi", SystemLanguage::Vietnamese},
  };
  for (const Pair& p : kTable)
    if (code == p.code) return p.language;
  return SystemLanguage::Unknown;
}

int Application::TargetFrameRate() { return Engine::Current().App().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().App().targetFrameRate = fps; }
SystemLanguage Application::GetSystemLanguage() { return Engine::Current().App().systemLanguage; }
// The reference points into the engine's state and must not outlive the engine.
const std::string& Application::OperatingSystem() { return Engine::Current().App().operatingSystem; }
bool Application::IsMobilePlatform() { return Engine::Current().App().mobilePlatform; }
bool Application::IsFocused() { return Engine::Current().App().focused; }
const std::filesystem::path& Application::PersistentDataPath() { return Engine::Current().App().dataFolder; }
void Application::Quit() { Engine::Current().App().quitRequested = true; }

bool Application::IsOpenableUrl(std::string_view url) {
  const std::string lower = ToLowerAscii(url.substr(0, 8));
  size_t rest;
  if (StartsWith(lower, "https://")) {
    rest = 8;
  } else if (StartsWith(lower, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() <= rest) return false;
  for (char c : url) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall under the 0x20
    // test.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;  // no spaces or control characters
  }
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Refused to open '" + std::string(url) + "': only http and https addresses are opened.");
    return false;
  }
  auto& app = Engine::Current().App();
  // Calling an empty std::function would throw std::bad_function_call.
  if (!app.urlOpener) {
    Log::Warning("No way to open '" + std::string(url) + "' on this host.");
    return false;
  }
  app.urlOpener(std::string(url));
  return true;
}

void Application::CaptureScreenshot(std::string_view fileName) {
  // With no separator the file stays directly in the data folder; "." and ".." contain none but
  // name folders, so they are tested apart.
  if (fileName.empty() || fileName.find_first_of("/\\") != std::string_view::npos || fileName == "." ||
      fileName == "..") {
    Log::Warning("Screenshot name '" + std::string(fileName) + "' refused: a plain file name is expected.");
    return;
  }
  auto& app = Engine::Current().App();
  // One slot only: a second request before the rendering step replaces the first.
  app.pendingScreenshot = (app.dataFolder / std::string(fileName)).string();
}

int Screen::Width() { return Engine::Current().App().screenWidth; }
int Screen::Height() { return Engine::Current().App().screenHeight; }
Event<int, int>& Screen::OnResize() { return Engine::Current().OnResize(); }

}  // namespace platform
