/*
 * Keeps an event's two separate lists: listener components, held through references, and handlers,
 * which a raise calls. Null arguments are refused before either list is touched.
 */
#include "framework/events/orvel_event.h"

#include <algorithm>

namespace Orvelkit::EventSystem {

void BaseOrvelEvent::AddListener(OrvelEventListener* listener) {
  if (platform::Object::IsNull(listener)) throw platform::ArgumentNullException("listener");
  listeners.emplace_back(listener);
}

void BaseOrvelEvent::RemoveListener(OrvelEventListener* listener) {
  if (platform::Object::IsNull(listener)) throw platform::ArgumentNullException("listener");
  // Compares object identity through each reference, and erasing one match leaves the other
  // entries in order, duplicates included.
  auto it = std::find_if(listeners.begin(), listeners.end(),
                         [listener](const auto& ref) { return ref.Get() == listener; });
  if (it != listeners.end()) listeners.erase(it);
}

void OrvelEvent<void>::Subscribe(const Handler& handler) {
  if (!handler) throw platform::ArgumentNullException("handler");
  handlers.Add(handler);
}

void OrvelEvent<void>::Unsubscribe(const Handler& handler) {
  if (!handler) throw platform::ArgumentNullException("handler");
  handlers.Remove(handler);
}

}  // namespace Orvelkit::EventSystem
