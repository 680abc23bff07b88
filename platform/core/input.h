#pragma once
// Touches and keys as the game reads them during a frame.
//
// Touches are the fingers that are down after this frame's platform events
// were applied, in the order they went down; a finger that went down and up
// between two frames is never seen. Keys report held, pressed this frame and
// released this frame.

#include <bitset>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class KeyCode : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // screen pixels, origin bottom-left
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
 public:
  void BeginFrame();
  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId);
  void Key(KeyCode key, bool down);
  void Clear();

  const std::vector<Touch>& Touches() const { return touches_; }
  bool Held(KeyCode k) const { return held_[Index(k)]; }
  bool Pressed(KeyCode k) const { return pressed_[Index(k)]; }
  bool Released(KeyCode k) const { return released_[Index(k)]; }

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  std::vector<Touch> touches_;
  std::bitset<static_cast<size_t>(KeyCode::Count)> held_, pressed_, released_;
};

class Input {
 public:
  static int TouchCount();
  // Throws std::out_of_range for an index at or beyond TouchCount().
  static Touch GetTouch(int index);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Whether the pointer is over a UI widget that takes touches (the UI
  // toolkit answers; without one, never).
  static bool IsPointerOverUI();
};

}  // namespace platform
