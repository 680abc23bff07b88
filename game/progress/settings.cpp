/*
 * Keeps the sound, vibration and language choices in the preferences store, with a cache in front
 * of each. A setter updates the cache and the store, passes sound and language on to the engine,
 * and raises its event last, so listeners read the new value. The language falls back to one
 * derived from the device.
 */
#include "game/progress/settings.h"

#include <algorithm>

#include "platform/audio/audio_manager.h"
#include "platform/core/preferences_store.h"
#include "platform/ui/localization.h"

namespace Halvorn {

Settings::Settings(std::string name)
    : platform::DataAsset(std::move(name)),
      ruLanguages{platform::SystemLanguage::Belarusian, platform::SystemLanguage::Russian,
                  platform::SystemLanguage::Ukrainian} {}

bool Settings::ReadFlag(std::optional<bool>& cache, const char* key) {
  // A missing entry counts as on; a stored number other than 1 reads as off.
  if (!cache) cache = platform::PlayerPrefs::GetInt(key, 1) == 1;
  return *cache;
}

bool Settings::Sound() const { return ReadFlag(sound, SOUND_KEY); }

void Settings::SetSound(bool value) {
  ReadFlag(sound, SOUND_KEY);
  sound = value;
  platform::PlayerPrefs::SetInt(SOUND_KEY, value ? 1 : 0);
  const float volume = value ? 1.0f : 0.0f;
  platform::AudioManager::SetBusVolume(platform::AudioSystem::FX_BUS, volume);
  platform::AudioManager::SetBusVolume(platform::AudioSystem::UI_BUS, volume);
  OnChangeSound.Invoke(value);
}

bool Settings::Vibration() const { return ReadFlag(vibration, VIBRO_KEY); }

void Settings::SetVibration(bool value) {
  ReadFlag(vibration, VIBRO_KEY);
  vibration = value;
  platform::PlayerPrefs::SetInt(VIBRO_KEY, value ? 1 : 0);
  OnChangeVibration.Invoke(value);
}

std::string Settings::GetDeviceLanguage() const {
  const platform::SystemLanguage device = platform::Application::GetSystemLanguage();
  return std::find(ruLanguages.begin(), ruLanguages.end(), device) != ruLanguages.end() ? RU_KEY : EN_KEY;
}

// The device's language is only a fallback and is not written, so until SetLanguage stores a
// choice, a new run follows the device again.
std::string Settings::StoredLanguage() const {
  // A "lang" entry of another kind reads as absent.
  return platform::PlayerPrefs::GetString(LANG_KEY, GetDeviceLanguage());
}

const std::string& Settings::Language() {
  // The first request also hands the language to the localization; later ones just return the
  // cache.
  if (!lang) {
    lang = StoredLanguage();
    platform::Localization::SetLanguage(*lang);
  }
  return *lang;
}

void Settings::SetLanguage(const std::string& code) {
  if (!lang) lang = StoredLanguage();
  lang = code;
  platform::Localization::SetLanguage(code);
  platform::PlayerPrefs::SetString(LANG_KEY, code);
  OnChangeLanguage.Invoke(*lang);
}

void Settings::Initialize() {
  // Unlike Language, this reads the store again even when a language is cached, and it raises no
  // change event.
  lang = StoredLanguage();
  platform::Localization::SetLanguage(*lang);
}

}  // namespace Halvorn
