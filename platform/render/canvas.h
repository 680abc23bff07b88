#pragma once
// Canvas: the drawing surface a RenderSystem paints a frame on. Backends
// implement it (platform/backends/sdl draws with SDL's renderer); the engine
// layer itself never sees a pixel.
//
// Coordinates are pixels of the frame, origin top-left, y down. Every shape is
// given as a PixelQuad, the image of the unit square under an affine map, so
// that rotation, scale and mirroring of the sprite arrive already applied.

#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

// The unit square (u, v) in [0, 1]^2 maps to origin + u * axisX + v * axisY.
// v = 1 is the sprite's top edge, u = 0 its left edge (before mirroring).
struct PixelQuad {
  Vector2 origin;
  Vector2 axisX;
  Vector2 axisY;

  Vector2 At(float u, float v) const { return origin + axisX * u + axisY * v; }
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Starts a frame of the given size cleared to `background`. False when the
  // canvas cannot draw (the reason is logged); the frame is then skipped.
  virtual bool BeginFrame(int width, int height, Color background) = 0;
  virtual void EndFrame() = 0;

  virtual void FillRect(const PixelQuad& quad, Color color) = 0;
  // The ellipse inscribed in the quad.
  virtual void FillCircle(const PixelQuad& quad, Color color) = 0;
  // `cornerFraction` of the shorter side, 0 to 0.5, rounds each corner.
  virtual void FillRoundedRect(const PixelQuad& quad, float cornerFraction, Color color) = 0;
  // Base along v = 0, apex at (0.5, 1).
  virtual void FillTriangle(const PixelQuad& quad, Color color) = 0;
  // `file` is a resolved path; the canvas loads and keeps it. A file that
  // cannot be loaded is logged once and drawn as a magenta rectangle.
  virtual void DrawImage(std::string_view file, const PixelQuad& quad, Color tint) = 0;
  // Text arrives with the UI toolkit's labels.

  // Writes the last finished frame. False, with `error` set, on failure.
  virtual bool SavePng(const std::string& path, std::string& error) = 0;
};

// An extra pass drawn after the world, in ascending order: the UI toolkit's
// HUD camera hooks in here.
class DrawPass {
 public:
  virtual ~DrawPass() = default;
  virtual void Draw(Canvas& canvas, int width, int height) = 0;
};

}  // namespace platform
