#pragma once
// Camera: an orthographic view of the world, centred on its transform's
// position (rotation is not applied: the game's cameras never turn).
//
// Orthographic size is half the visible height in world units; the visible
// width is twice the size times the aspect. The aspect follows the screen
// (Screen::Width() / Screen::Height()) unless SetAspect fixed it.
//
// Viewport points run 0..1 across the view, (0, 0) bottom-left; their z is
// the world z minus the camera's z. Screen points are pixels of the screen,
// origin bottom-left, as touches arrive.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;

  float OrthographicSize() const { return orthographicSize_; }
  // Sizes at or below zero are refused with a log line (they would divide by zero).
  void SetOrthographicSize(float size);
  float Aspect() const;
  // Fixes the aspect; ResetAspect returns to following the screen.
  void SetAspect(float aspect);
  void ResetAspect() { aspectFixed_ = false; }
  bool Orthographic() const { return true; }

  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  // Cameras draw in ascending depth; the world pass uses Main().
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  // The enabled camera whose object is tagged "MainCamera", else the first
  // enabled camera (creation order), else null.
  static Camera* Main();
  static inline const std::string MAIN_CAMERA_TAG = "MainCamera";

 private:
  float orthographicSize_ = 5.0f;
  float aspect_ = 1.0f;
  bool aspectFixed_ = false;
  Color background_{0.19f, 0.30f, 0.47f, 1.0f};
  int depth_ = -1;
};

}  // namespace platform
