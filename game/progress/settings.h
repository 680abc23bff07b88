#pragma once
// Settings: the player's three preferences, each cached after its first read
// and written through on every change.
//   "sound"  integer, 1 = on (any other value reads as off), default on;
//            writing it also sets the audio buses "FX" and "UI" to 1 or 0
//   "vibro"  integer, as "sound", without audio side effects
//   "lang"   text, the interface language code ("RU" or "ENG"); when absent,
//            "RU" on a Belarusian, Russian or Ukrainian device, else "ENG";
//            the first read, and every write, also switch the localization
// Reading never writes: the device rule keeps applying until the player
// chooses a language.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace Halvorn {

class Settings : public platform::DataAsset {
 public:
  static constexpr const char* SOUND_KEY = "sound";
  static constexpr const char* VIBRO_KEY = "vibro";
  static constexpr const char* LANG_KEY = "lang";
  static constexpr const char* RU_KEY = "RU";
  static constexpr const char* EN_KEY = "ENG";

  explicit Settings(std::string name = {});

  platform::Event<bool> OnChangeSound;
  platform::Event<bool> OnChangeVibration;
  platform::Event<const std::string&> OnChangeLanguage;

  bool Sound() const;
  // Store, then bus "FX" and bus "UI" to 1.0 (on) or 0.0 (off), then OnChangeSound.
  void SetSound(bool value);
  bool Vibration() const;
  void SetVibration(bool value);
  // The first read applies the language to the localization.
  const std::string& Language();
  // Any code is passed on unchanged: cache, localization, store, OnChangeLanguage.
  void SetLanguage(const std::string& code);

  // Reads the stored language (or the device's), caches it, replacing any
  // cached one, and applies it to the localization. Writes nothing.
  void Initialize();

 private:
  std::string GetDeviceLanguage() const;
  std::string StoredLanguage() const;
  static bool ReadFlag(std::optional<bool>& cache, const char* key);

  mutable std::optional<bool> sound;
  mutable std::optional<bool> vibration;
  const std::vector<platform::SystemLanguage> ruLanguages;
  std::optional<std::string> lang;
};

}  // namespace Halvorn
