#pragma once
// Event assets: shared data assets through which components meet. A producer
// raises an asset; every subscribed handler runs synchronously, oldest first,
// over a snapshot of the handler list (see platform/core/event.h for the walk
// rules). A raise allocates nothing.
//
// OrvelEvent<> is the untyped event (handlers get the sender and a null
// arguments pointer); OrvelEvent<T> carries one value of T.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace Orvelkit::EventSystem {

class OrvelEventListener;

// The empty event-arguments value; untyped raises always pass null.
struct EventArgs {};

// A component's own event whose callbacks take (sender, arguments), such as a
// projectile's OnHide or an effect's OnFinish; arguments are always null.
using SenderEvent = platform::Event<platform::Object*, const EventArgs*>;
using SenderHandler = SenderEvent::Handler;

class BaseOrvelEvent : public platform::DataAsset {
 public:
  using platform::DataAsset::DataAsset;

  // Duplicates are allowed. A null or destroyed listener is rejected with an
  // argument-null error naming "listener", leaving the list unchanged.
  void AddListener(OrvelEventListener* listener);
  // Removes the first occurrence; no change if absent.
  void RemoveListener(OrvelEventListener* listener);
  size_t ListenerCount() const { return listeners.size(); }

 protected:
  std::vector<platform::Ref<OrvelEventListener>> listeners;
};

template <class T = void>
class OrvelEvent;

template <>
class OrvelEvent<void> : public BaseOrvelEvent {
 public:
  using Handler = platform::Delegate<void(platform::Object* sender, const EventArgs* args)>;
  using BaseOrvelEvent::BaseOrvelEvent;

  // Appends the handler; null is rejected with an argument-null error "handler".
  void Subscribe(const Handler& handler);
  // Removes the most recently added equal handler; no change if none.
  void Unsubscribe(const Handler& handler);
  template <auto Method, class C>
  void Subscribe(C* target) {
    Subscribe(Handler::Bind<Method>(target));
  }
  template <auto Method, class C>
  void Unsubscribe(C* target) {
    Unsubscribe(Handler::Bind<Method>(target));
  }

  void Invoke(platform::Object* sender) const { handlers.Invoke(sender, static_cast<const EventArgs*>(nullptr)); }
  size_t HandlerCount() const { return handlers.Count(); }

 protected:
  platform::Event<platform::Object*, const EventArgs*> handlers;
};

template <class T>
class OrvelEvent : public BaseOrvelEvent {
 public:
  using Handler = platform::Delegate<void(platform::Object* sender, const T& args)>;
  using BaseOrvelEvent::BaseOrvelEvent;

  void Subscribe(const Handler& handler) {
    if (!handler) throw platform::ArgumentNullException("handler");
    handlers.Add(handler);
  }
  void Unsubscribe(const Handler& handler) {
    if (!handler) throw platform::ArgumentNullException("handler");
    handlers.Remove(handler);
  }
  template <auto Method, class C>
  void Subscribe(C* target) {
    Subscribe(Handler::template Bind<Method>(target));
  }
  template <auto Method, class C>
  void Unsubscribe(C* target) {
    Unsubscribe(Handler::template Bind<Method>(target));
  }

  void Invoke(platform::Object* sender, const T& args) const { handlers.Invoke(sender, args); }
  size_t HandlerCount() const { return handlers.Count(); }

 private:
  platform::Event<platform::Object*, const T&> handlers;
};

// Registers itself with its event asset while enabled.
class OrvelEventListener : public platform::Behaviour {
 public:
  platform::Ref<BaseOrvelEvent> orvelEvent;

 protected:
  void OnEnable() override { orvelEvent->AddListener(this); }
  void OnDisable() override { orvelEvent->RemoveListener(this); }
};

}  // namespace Orvelkit::EventSystem
