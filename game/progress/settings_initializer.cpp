/*
 * Reads, caches and applies the stored or device language on start.
 */
#include "game/progress/settings_initializer.h"

namespace Halvorn {

void SettingsInitializer::Start() { _settings->Initialize(); }

}  // namespace Halvorn
