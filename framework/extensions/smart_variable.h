#pragma once
// SmartVariable<T>: a value with hooks around every write.
//
// Writing runs, in order: BeforeChange (may replace the value being written),
// OnChange (the held value is still the old one), the store, AfterChange. No
// comparison is made: writing the same value runs every hook again. The
// constructor stores its value without any hook.

#include <utility>

#include "platform/core/delegate.h"
#include "platform/core/event.h"

namespace Orvelkit::UI {

template <class T>
using BeforeChangeDelegate = platform::Delegate<T(const T& previousValue, const T& newValue)>;
template <class T>
using ChangeDelegate = platform::Delegate<void(const T& value)>;

template <class T>
class SmartVariable {
 public:
  explicit SmartVariable(T initialValue = T()) : val(std::move(initialValue)) {}

  // One replacing hook: several could not agree on the value.
  BeforeChangeDelegate<T> BeforeChange;
  platform::Event<const T&> OnChange;
  platform::Event<const T&> AfterChange;

  const T& Value() const { return val; }
  void SetValue(T value) {
    if (BeforeChange) value = BeforeChange(val, value);
    OnChange.Invoke(value);
    val = std::move(value);
    AfterChange.Invoke(val);
  }

 private:
  T val;
};

}  // namespace Orvelkit::UI
