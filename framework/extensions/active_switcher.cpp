/*
 * Switches the whole game object, not just this component.
 */
#include "framework/extensions/active_switcher.h"

#include "platform/core/game_object.h"

void ActiveSwitcher::Activate() { gameObject()->SetActive(true); }

void ActiveSwitcher::Deactivate() { gameObject()->SetActive(false); }
