// Draws the render sample offscreen and checks what it shows. With
// HALVORN_SAMPLE_PNG set, the picture is also written there (that is how
// docs/render_sample.png is made).

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backends/sdl/offscreen_canvas.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "samples/render_sample.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

class RenderSampleTest : public halvorn_test::HeadlessTest {
 protected:
  platform::headless::HostOptions Options() override {
    platform::headless::HostOptions o;
    o.screenWidth = halvorn_samples::RENDER_SAMPLE_WIDTH;
    o.screenHeight = halvorn_samples::RENDER_SAMPLE_HEIGHT;
    return o;
  }
};

TEST_F(RenderSampleTest, DrawsThePlayfieldWithoutWarnings) {
  sdl::OffscreenCanvas canvas;
  Log::Capture log;
  RenderSystem system(Engine(), &canvas);
  halvorn_samples::RegisterRenderSample(Engine().Scenes(), 7);
  Engine().Scenes().LoadNow(7);
  Frames(30);  // half a second: the sparks are in the air
  const auto path = Host().DataFolder() / "render_sample.png";
  ASSERT_TRUE(system.RenderToPng(path.string()));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.Entries().empty() ? "" : log.Entries()[0].text);
  if (const char* out = std::getenv("HALVORN_SAMPLE_PNG"); out && *out) {
    ASSERT_TRUE(system.RenderToPng(out));
  }

  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  auto colourAt = [&](Vector2 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = png->h - 1 - static_cast<int>(s.y);
    const auto* p = static_cast<const Uint8*>(png->pixels) + y * png->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  };
  // Ground green (#4E6B3A), the huge enemy's red tint, a coin's gold (#FFD23F),
  // the chest's blue (#3C8DDE) just above the character's feet.
  const SDL_Color ground = colourAt(halvorn_samples::RENDER_SAMPLE_GROUND);
  EXPECT_NEAR(ground.r, 0x4E, 2);
  EXPECT_NEAR(ground.g, 0x6B, 2);
  const SDL_Color enemy = colourAt(halvorn_samples::RENDER_SAMPLE_HUGE_ENEMY);
  EXPECT_GT(enemy.r, 200);
  EXPECT_LT(enemy.g, 120);
  const SDL_Color coin = colourAt(halvorn_samples::RENDER_SAMPLE_COIN);
  EXPECT_NEAR(coin.r, 0xFF, 2);
  EXPECT_NEAR(coin.g, 0xD2, 2);
  const SDL_Color chest = colourAt(halvorn_samples::RENDER_SAMPLE_CHARACTER + Vector2{0.0f, 0.22f});
  EXPECT_NEAR(chest.b, 0xDE, 30);
  EXPECT_LT(chest.r, 0x70);
  SDL_FreeSurface(png);
}

}  // namespace
