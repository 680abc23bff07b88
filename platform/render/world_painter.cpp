/*
 * Maps world space to canvas pixels with a scale and offset fixed when the painter is built, then
 * draws sprites as quads. DrawSprite and DrawSpriteAt each reduce a sprite to an origin and two
 * edge vectors in pixels. Both hand these to Submit, which tints, culls, counts and picks the
 * canvas call. A later camera move does not reach an existing painter.
 */
#include "platform/render/world_painter.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace platform {
namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

WorldPainter::WorldPainter(Canvas& canvas, const Camera& camera, int width, int height)
    : canvas_(canvas), width_(width), height_(height) {
  const Vector3 c = camera.transform()->Position();
  const float worldH = 2.0f * camera.OrthographicSize();
  const float worldW = worldH * camera.Aspect();
  // Pixels per world unit: with an orthographic size of 5, an aspect of 2 and an 800 by 400 frame,
  // the view is 20 by 10 units and both scales are 40.
  scaleX_ = static_cast<float>(width) / worldW;
  scaleY_ = static_cast<float>(height) / worldH;
  // Pixel of world (0, 0): the camera centre sits in the middle of the frame.
  offsetX_ = static_cast<float>(width) * 0.5f - c.x * scaleX_;
  offsetY_ = static_cast<float>(height) * 0.5f + c.y * scaleY_;
}

void WorldPainter::DrawSprite(const SpriteDef& def, const Transform& transform, Vector2 size, Color tint,
                              bool flipX, bool flipY) {
  // Local rectangle around the pivot; mirroring negates the local axis.
  const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
  // With pivot.x 0.25 and size.x 4 the rectangle runs from -1 to 3; flipped, it runs from 1 to -3,
  // so the pivot stays at 0.
  const float x0 = -def.pivot.x * size.x * sx, y0 = -def.pivot.y * size.y * sy;
  const Vector3 o = transform.TransformPoint({x0, y0, 0.0f});
  const Vector3 ex = transform.TransformPoint({x0 + size.x * sx, y0, 0.0f});
  const Vector3 ey = transform.TransformPoint({x0, y0 + size.y * sy, 0.0f});
  const Vector2 po = ToPixel(o.XY());
  Submit(def, {po, ToPixel(ex.XY()) - po, ToPixel(ey.XY()) - po}, tint);
}

void WorldPainter::DrawSpriteAt(const SpriteDef& def, Vector2 center, Vector2 size, Color tint) {
  const Vector2 bottomLeft = center - size * 0.5f;
  const Vector2 po = ToPixel(bottomLeft);
  // The vertical edge is negative because pixel y grows downwards.
  Submit(def, {po, {size.x * scaleX_, 0.0f}, {0.0f, -size.y * scaleY_}}, tint);
}

void WorldPainter::Submit(const SpriteDef& def, const PixelQuad& q, Color tint) {
  const Vector2 a = q.origin, b = q.At(1, 0), c = q.At(0, 1), d = q.At(1, 1);
  const float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
  const float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
  const Color color = Multiply(def.color, tint);
  // The bounding box can overlap the frame when a rotated quad does not; such a quad is still
  // drawn.
  if (maxX < 0.0f || maxY < 0.0f || minX > static_cast<float>(width_) || minY > static_cast<float>(height_) ||
      color.a <= 0.0f) {
    ++culled_;
    return;
  }
  ++drawn_;
  switch (def.shape) {
    case SpriteShape::Rect: canvas_.FillRect(q, color); break;
    case SpriteShape::Circle: canvas_.FillCircle(q, color); break;
    case SpriteShape::RoundedRect: canvas_.FillRoundedRect(q, def.cornerRadius, color); break;
    case SpriteShape::Triangle: canvas_.FillTriangle(q, color); break;
    case SpriteShape::Image: canvas_.DrawImage(def.image, q, color); break;
  }
}

}  // namespace platform
