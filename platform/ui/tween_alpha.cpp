/*
 * Turns each tween sample into an alpha and writes it to whatever the object can fade. Value and
 * SetValue both go through FindTarget, which caches its find in mutable members, so neither needs
 * a set-up call first. An AlphaTarget wins over a sprite renderer.
 */
#include "platform/ui/tween_alpha.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

bool TweenAlpha::FindTarget() const {
  if (alphaTarget && targetComponent) return true;
  if (spriteTarget) return true;
  // Clearing all three before the search keeps at most one kind of target set, so Value and
  // SetValue can choose by alphaTarget alone.
  alphaTarget = nullptr;
  targetComponent = nullptr;
  spriteTarget = nullptr;
  GameObject* go = gameObject();
  for (size_t i = 0; i < go->ComponentCount(); ++i) {
    Component* c = go->ComponentAt(i);
    if (auto* target = dynamic_cast<AlphaTarget*>(c); target && c->IsAlive()) {
      targetComponent = c;
      alphaTarget = target;
      return true;
    }
  }
  if (auto* sprite = go->GetComponent<SpriteRenderer>(); sprite && sprite->IsAlive()) {
    spriteTarget = sprite;
    return true;
  }
  if (!reportedMissing) {
    reportedMissing = true;
    Log::Warning("TweenAlpha on '" + go->Name() + "' has nothing to fade (no widget or sprite renderer).");
  }
  return false;
}

float TweenAlpha::Value() const {
  if (!FindTarget()) return 0.0f;
  if (alphaTarget) return alphaTarget->Alpha();
  return spriteTarget->GetColor().a;
}

void TweenAlpha::SetValue(float alpha) {
  if (!FindTarget()) return;
  if (alphaTarget) {
    alphaTarget->SetAlpha(alpha);
  } else {
    spriteTarget->SetColor(spriteTarget->GetColor().WithAlpha(alpha));
  }
}

// Alpha has no meaning outside 0..1, even where a curve overshoots.
void TweenAlpha::OnSample(float value, bool) { SetValue(Mathf::Clamp01(Mathf::LerpUnclamped(_from, _to, value))); }

}  // namespace platform
