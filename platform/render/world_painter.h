#pragma once
// WorldPainter: what a Renderer draws through during one frame. It maps world
// points through the frame's camera to canvas pixels and turns sprite
// definitions into canvas shapes.

#include "platform/core/math.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite.h"

namespace platform {

class Camera;
class Transform;

class WorldPainter {
 public:
  WorldPainter(Canvas& canvas, const Camera& camera, int width, int height);

  // World x, y to canvas pixels (origin top-left).
  Vector2 ToPixel(Vector2 world) const { return {offsetX_ + world.x * scaleX_, offsetY_ - world.y * scaleY_}; }

  // The sprite's rectangle of `size` world units, pivot on the transform's
  // origin, mirrored about the pivot, then placed by the transform (position,
  // rotation, scale through the parents). Colour = sprite colour x tint.
  void DrawSprite(const SpriteDef& def, const Transform& transform, Vector2 size, Color tint, bool flipX,
                  bool flipY);
  // An unrotated sprite of `size` centred on a world point (particles).
  void DrawSpriteAt(const SpriteDef& def, Vector2 center, Vector2 size, Color tint);

  Canvas& GetCanvas() { return canvas_; }
  int Drawn() const { return drawn_; }
  int Culled() const { return culled_; }

 private:
  void Submit(const SpriteDef& def, const PixelQuad& quad, Color tint);

  Canvas& canvas_;
  int width_;
  int height_;
  float scaleX_ = 1.0f, scaleY_ = 1.0f, offsetX_ = 0.0f, offsetY_ = 0.0f;
  int drawn_ = 0;
  int culled_ = 0;
};

}  // namespace platform
