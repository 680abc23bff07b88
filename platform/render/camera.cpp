/*
 * Converts points between world, viewport and screen for an orthographic view, and finds the main
 * camera. Cameras add themselves to a shared list when constructed and leave it when destroyed, so
 * Main() walks only existing objects. The screen conversions go through the viewport ones, which
 * hold the actual view arithmetic.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <string>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {
namespace {
// Creation order; never freed (see renderer.cpp).
std::vector<Camera*>& Cameras() {
  static auto* list = new std::vector<Camera*>();
  return *list;
}

// At least 1, so that neither the aspect nor ScreenToWorldPoint divides by zero when the screen
// reports no size.
float ScreenW() { return static_cast<float>(std::max(1, Screen::Width())); }
float ScreenH() { return static_cast<float>(std::max(1, Screen::Height())); }
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
  auto& list = Cameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::SetOrthographicSize(float size) {
  // The negated comparison also refuses NaN; the previous size stays in force.
  if (!(size > 0.0f) || !std::isfinite(size)) {
    Log::Warning("Camera orthographic size " + std::to_string(size) + " refused: it must be above zero.");
    return;
  }
  orthographicSize_ = size;
}

float Camera::Aspect() const { return aspectFixed_ ? aspect_ : ScreenW() / ScreenH(); }

void Camera::SetAspect(float aspect) {
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
    Log::Warning("Camera aspect " + std::to_string(aspect) + " refused: it must be above zero.");
    return;
  }
  aspect_ = aspect;
  aspectFixed_ = true;
}

// With size 5 and aspect 2 the view is 20 by 10 units, so a point 5 to the right of the camera
// gets x = 5 / 20 + 0.5 = 0.75. Points outside the view fall outside 0..1 and are not clamped.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 c = transform()->Position();
  const float height = 2.0f * orthographicSize_;
  const float width = height * Aspect();
  return {(world.x - c.x) / width + 0.5f, (world.y - c.y) / height + 0.5f, world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Vector3 c = transform()->Position();
  const float height = 2.0f * orthographicSize_;
  const float width = height * Aspect();
  return {c.x + (viewport.x - 0.5f) * width, c.y + (viewport.y - 0.5f) * height, c.z + viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * ScreenW(), v.y * ScreenH(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint({screen.x / ScreenW(), screen.y / ScreenH(), screen.z});
}

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (!c->IsActiveAndEnabled() || !c->IsAlive()) continue;
    if (c->CompareTag(MAIN_CAMERA_TAG)) return c;
    // Remembered only as a fallback; a tagged camera later in the list still wins.
    if (!first) first = c;
  }
  return first;
}

}  // namespace platform
