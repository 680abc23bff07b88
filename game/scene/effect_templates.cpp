/*
 * Registers three burst effects that differ only in name and in their entry in effects.json.
 * RegisterBurst reads the settings once, and the builder applies them to each new object, where a
 * particle system and a VisualFX share the root.
 */
#include "game/scene/effect_templates.h"

#include "game/effects/vfx_pool.h"
#include "game/scene/tuning.h"
#include "platform/core/resources.h"
#include "platform/render/particle_system.h"

namespace Halvorn {
namespace {
void RegisterBurst(const char* name, const char* entry) {
  // Read once: the builder runs again for every copy the pool makes.
  const platform::ParticleSettings settings = [entry] {
    platform::ParticleSettings d;
    d.duration = 0.5f;
    d.burstCount = 12;
    d.startLifetime = 0.4f;
    d.startSpeedMin = 0.4f;
    d.startSpeedMax = 1.0f;
    d.startSize = 0.05f;
    d.gravityModifier = 0.0f;
    platform::ParticleSettings s = Tuning::Burst("effects.json", std::string("/") + entry, d);
    // Room for a single burst, 12 by default; a tuned burst count moves the cap with it.
    s.maxParticles = s.burstCount;
    // Set after the read, so it replaces any sprite that Burst returned.
    s.sprite = "particle_spark";
    return s;
  }();
  platform::Resources::Register(std::string(VFXPool::VFX_FOLDER), name, [settings](platform::GameObject& root) {
    auto* particles = root.AddComponent<platform::ParticleSystem>();
    particles->SetSettings(settings);
    particles->SetSortingOrder(40);
    root.AddComponent<VisualFX>();
  });
}
}  // namespace

void RegisterEffectTemplates() {
  RegisterBurst(ENEMY_BURST_TEMPLATE, "enemyBurst");
  RegisterBurst(ICE_BOSS_BURST_TEMPLATE, "iceBossBurst");
  RegisterBurst(COIN_BLAST_TEMPLATE, "coinBlast");
}

}  // namespace Halvorn
