/*
 * Draws one named sprite at its object's transform, caching the registry's definition between
 * frames.
 */
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/render/world_painter.h"

namespace platform {

void SpriteRenderer::SetSprite(std::string_view name) {
  if (name == sprite_) return;
  sprite_.assign(name);  // keeps the buffer: the animator swaps names every few frames
  // Registry revisions start at 1 and only rise, so 0 forces a new lookup.
  defRevision_ = 0;
}

void SpriteRenderer::SetSize(Vector2 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
    Log::Warning("Sprite size on '" + gameObject()->Name() + "' refused: it must be finite.");
    return;
  }
  size_ = size;
  // From here on Size() returns this value, even after the sprite changes.
  sizeSet_ = true;
}

const SpriteDef* SpriteRenderer::Definition() const {
  if (sprite_.empty()) return nullptr;
  const SpriteRegistry& registry = SpriteRegistry::Instance();
  // Equal revisions mean nothing was registered or cleared since the lookup, so def_ still points
  // to a live definition. Unknown names cache the placeholder; null comes only from an empty name.
  if (defRevision_ != registry.Revision()) {
    def_ = &registry.Resolve(sprite_);
    defRevision_ = registry.Revision();
  }
  return def_;
}

Vector2 SpriteRenderer::Size() const {
  if (sizeSet_) return size_;
  const SpriteDef* def = Definition();
  return def ? def->Size() : Vector2{};
}

void SpriteRenderer::Draw(WorldPainter& painter) {
  const SpriteDef* def = Definition();
  if (!def) return;
  painter.DrawSprite(*def, *transform(), Size(), color_, flipX_, flipY_);
}

}  // namespace platform
