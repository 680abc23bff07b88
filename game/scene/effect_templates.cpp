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
    constexpr std::string_view kFile = "effects.json";
    const std::string base = std::string("/") + entry + "/";
    platform::ParticleSettings s;
    s.duration = Tuning::Number(kFile, base + "duration", 0.5f);
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0.0f;
    s.burstCount = Tuning::Integer(kFile, base + "burstCount", 12);
    s.startLifetime = Tuning::Number(kFile, base + "startLifetime", 0.4f);
    s.startSpeedMin = Tuning::Number(kFile, base + "startSpeedMin", 0.4f);
    s.startSpeedMax = Tuning::Number(kFile, base + "startSpeedMax", 1.0f);
    s.startSize = Tuning::Number(kFile, base + "startSize", 0.05f);
    s.startColor = Tuning::Colour(kFile, base + "startColor", platform::Color::White());
    s.gravityModifier = Tuning::Number(kFile, base + "gravityModifier", 0.0f);
    s.maxParticles = s.burstCount;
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
