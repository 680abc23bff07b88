#pragma once
// "Render": the playfield drawn with the engine's sprites, animators and
// particles: ground and walls, the character between two cannon towers,
// enemies of four sizes with their shadows, the boss, coins, shots in flight
// and a spark fountain. Pair it with a RenderSystem and a canvas to see it.

#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace halvorn_samples {

// A portrait screen of this size shows the whole scene.
inline constexpr int RENDER_SAMPLE_WIDTH = 540;
inline constexpr int RENDER_SAMPLE_HEIGHT = 960;

void RegisterRenderSample(platform::SceneManager& scenes, int buildIndex);

// World points the sample puts things at (tests look for them there).
inline constexpr platform::Vector2 RENDER_SAMPLE_CHARACTER{0.0f, -0.75f};
inline constexpr platform::Vector2 RENDER_SAMPLE_HUGE_ENEMY{-0.45f, 0.35f};
inline constexpr platform::Vector2 RENDER_SAMPLE_COIN{0.55f, -0.68f};
inline constexpr platform::Vector2 RENDER_SAMPLE_GROUND{0.0f, -0.95f};

}  // namespace halvorn_samples
