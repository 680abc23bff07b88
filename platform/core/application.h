#pragma once
// Application and Screen: what the game asks of the device.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/event.h"

namespace platform {

enum class SystemLanguage {
  Unknown, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish,
  Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian,
  Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish,
  Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai,
  Turkish, Ukrainian, Vietnamese
};

// Maps "ru", "ru_RU.UTF-8", "uk-UA", ... to a language; Unknown otherwise.
SystemLanguage LanguageFromLocale(std::string_view locale);

struct ApplicationState {
  int targetFrameRate = 60;
  SystemLanguage systemLanguage = SystemLanguage::English;
  std::string operatingSystem = "Linux";
  bool mobilePlatform = false;
  bool focused = true;
  bool paused = false;
  bool quitRequested = false;
  std::filesystem::path dataFolder;
  // The host's way of opening a checked web address.
  std::function<void(const std::string&)> urlOpener;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::string pendingScreenshot;  // file path asked for this frame, empty when none
};

class Application {
 public:
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static SystemLanguage GetSystemLanguage();
  static const std::string& OperatingSystem();
  static bool IsMobilePlatform();
  static bool IsFocused();
  // The folder the host chose for saved data (preferences, analytics, screenshots).
  static const std::filesystem::path& PersistentDataPath();

  // Opens an http or https address; anything else (other schemes, spaces or
  // control characters) is refused with a log line. Returns whether it was handed on.
  static bool OpenURL(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);

  // Writes the next rendered frame to a PNG named `fileName` in the data
  // folder. Only a plain file name is taken.
  static void CaptureScreenshot(std::string_view fileName);

  static void Quit();
};

class Screen {
 public:
  static int Width();
  static int Height();
  // Raised with (width, height) when the host reports a new size.
  static Event<int, int>& OnResize();
};

}  // namespace platform
