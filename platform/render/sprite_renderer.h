#pragma once
// SpriteRenderer: draws one sprite (by name, from SpriteRegistry::Instance())
// on its object's transform.
//
// The drawn size is the explicit Size when one was set, else the sprite's
// natural size; either way the transform's scale applies on top. An empty
// sprite name draws nothing; an unknown one draws the magenta placeholder.

#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/renderer.h"

namespace platform {

struct SpriteDef;

class SpriteRenderer : public Renderer {
 public:
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string_view name);

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // World units before the transform's scale.
  Vector2 Size() const;
  void SetSize(Vector2 size);
  bool HasExplicitSize() const { return sizeSet_; }
  // Back to the sprite's natural size.
  void ResetSize() { sizeSet_ = false; }

  // The definition drawn for the current name (the placeholder when unknown),
  // or null for an empty name.
  const SpriteDef* Definition() const;

  void Draw(WorldPainter& painter) override;

 private:
  std::string sprite_;
  Color color_ = Color::White();
  Vector2 size_;
  bool sizeSet_ = false;
  bool flipX_ = false;
  bool flipY_ = false;
  // Resolved once per name and registry revision, not per frame.
  mutable const SpriteDef* def_ = nullptr;
  mutable uint64_t defRevision_ = 0;
};

}  // namespace platform
