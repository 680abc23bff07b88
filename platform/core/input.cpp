/*
 * Turns touch and key events into state that game code polls through the static Input functions,
 * which read the current engine. BeginFrame must run before a frame's events are applied, since it
 * wipes the phases and the pressed and released bits they set. Held keys and touches carry over
 * between frames.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/engine.h"

namespace platform {

void InputState::BeginFrame() {
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
  pressed_.reset();
  released_.reset();
}

void InputState::TouchDown(int fingerId, Vector2 position) {
  for (Touch& t : touches_) {
    // A repeated down for a known finger only updates its position, which keeps one entry per
    // finger id.
    if (t.fingerId == fingerId) {
      t.position = position;
      return;
    }
  }
  touches_.push_back({fingerId, position, TouchPhase::Began});
}

void InputState::TouchMove(int fingerId, Vector2 position) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) {
      // A finger that lands and moves in one frame stays Began, so its start is not hidden.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
      t.position = position;
      return;
    }
  }
}

// Later fingers shift down in the list, so a GetTouch index does not identify a finger across
// frames.
void InputState::TouchUp(int fingerId) {
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [fingerId](const Touch& t) { return t.fingerId == fingerId; }),
                 touches_.end());
}

void InputState::Key(KeyCode key, bool down) {
  const size_t i = Index(key);
  if (key == KeyCode::None || key >= KeyCode::Count) return;
  // Only a change sets these bits, so repeated downs are not new presses; down and up within one
  // frame set both.
  if (down && !held_[i]) pressed_[i] = true;
  if (!down && held_[i]) released_[i] = true;
  held_[i] = down;
}

void InputState::Clear() {
  touches_.clear();
  held_.reset();
  pressed_.reset();
  released_.reset();
}

int Input::TouchCount() { return static_cast<int>(Engine::Current().GetInput().Touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = Engine::Current().GetInput().Touches();
  if (index < 0 || static_cast<size_t>(index) >= touches.size()) throw std::out_of_range("touch index out of range");
  return touches[static_cast<size_t>(index)];
}

bool Input::GetKey(KeyCode key) { return Engine::Current().GetInput().Held(key); }
bool Input::GetKeyDown(KeyCode key) { return Engine::Current().GetInput().Pressed(key); }
bool Input::GetKeyUp(KeyCode key) { return Engine::Current().GetInput().Released(key); }
bool Input::IsPointerOverUI() { return Engine::Current().PointerOverUI(); }

}  // namespace platform
