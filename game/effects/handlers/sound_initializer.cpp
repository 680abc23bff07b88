/*
 * Reads the sound setting once in Start and gives both buses the same volume, 1 or 0; with no
 * settings assigned it logs an error and leaves them alone.
 */
#include "game/effects/handlers/sound_initializer.h"

#include "game/progress/settings.h"
#include "platform/audio/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Halvorn {

void SoundInitializer::Start() {
  if (!_settings) {
    platform::Log::Error("SoundInitializer on '" + gameObject()->Name() +
                         "': _settings is not assigned; the sound buses keep their volumes.");
    return;
  }
  const float volume = _settings->Sound() ? 1.0f : 0.0f;
  platform::AudioManager::SetBusVolume(FX_BUS, volume);
  platform::AudioManager::SetBusVolume(UI_BUS, volume);
}

}  // namespace Halvorn
