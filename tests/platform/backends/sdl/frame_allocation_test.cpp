// Once warm, drawing a frame allocates nothing: neither the engine's side
// (draw list, animators, particles) nor SDL's (shape buffers, the software
// renderer's queue). Both allocators are counted for the whole binary.

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/backends/sdl/offscreen_canvas.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/headless_fixture.h"

namespace {
// Atomic because SDL may allocate from more than one thread. Relaxed order is enough, since only
// the total is read and no other data depends on it.
std::atomic<long> g_sdlAllocs{0};
long News() { return static_cast<long>(halvorn_testing::Allocations().calls); }

// SDL's own functions, filled in by the test before the wrappers are installed; a wrapper called
// earlier would jump through a null pointer.
SDL_malloc_func g_malloc;
SDL_calloc_func g_calloc;
SDL_realloc_func g_realloc;
SDL_free_func g_free;
void* CountMalloc(size_t n) {
  g_sdlAllocs.fetch_add(1, std::memory_order_relaxed);
  return g_malloc(n);
}
void* CountCalloc(size_t n, size_t s) {
  g_sdlAllocs.fetch_add(1, std::memory_order_relaxed);
  return g_calloc(n, s);
}
// Growing a block counts like a new one, so a buffer that still expands in a warm frame is caught.
// Freeing is not counted.
void* CountRealloc(void* p, size_t n) {
  g_sdlAllocs.fetch_add(1, std::memory_order_relaxed);
  return g_realloc(p, n);
}
}  // namespace

using namespace platform;

namespace {

class FrameAllocationTest : public halvorn_test::HeadlessTest {
 protected:
  platform::headless::HostOptions Options() override {
    platform::headless::HostOptions o;
    o.screenWidth = 270;
    o.screenHeight = 480;
    return o;
  }
};

TEST_F(FrameAllocationTest, AWarmFrameAllocatesNothing) {
  // SDL's own allocator, wrapped so that memory still goes to the same place.
  SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
  // Installed before the canvas exists, so its first allocations are seen too. Blocks from either
  // side of the swap can be freed normally because the wrappers only forward.
  ASSERT_EQ(SDL_SetMemoryFunctions(CountMalloc, CountCalloc, CountRealloc, g_free), 0);

  sdl::OffscreenCanvas canvas;
  RenderSystem system(Engine(), &canvas);
  // Makes 60 frames mean 60 draws; a skipped draw would let the test pass without measuring
  // anything, which the FramesDrawn check guards against.
  system.SetDrawEveryFrame(true);
  auto& sprites = SpriteRegistry::Instance();
  sprites.Register({.name = "alloc_rect", .shape = SpriteShape::Rect, .pixelSize = {20, 20}});
  sprites.Register({.name = "alloc_round", .shape = SpriteShape::RoundedRect, .pixelSize = {30, 20}});
  sprites.Register({.name = "alloc_tri", .shape = SpriteShape::Triangle, .pixelSize = {20, 20}});
  sprites.Register({.name = "alloc_dot", .shape = SpriteShape::Circle, .pixelSize = {10, 10}});
  GameObject::Create("Camera")->AddComponent<Camera>()->SetOrthographicSize(1.0f);
  const char* shapes[] = {"alloc_rect", "alloc_round", "alloc_tri", "alloc_dot"};
  // Mixes four shapes, seven sorting orders and a different angle for each sprite, in steps of 9
  // degrees up to 351, so that sorting and rotated geometry take part in the measured frames.
  for (int i = 0; i < 40; ++i) {
    auto* r = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    r->SetSprite(shapes[i % 4]);
    r->SetSortingOrder(i % 7);
    r->transform()->SetPosition({-0.5f + 0.025f * static_cast<float>(i), 0.3f, 0.0f});
    r->transform()->SetLocalEulerAngles({0.0f, 0.0f, 9.0f * static_cast<float>(i)});
  }
  AnimatorController walk;
  walk.name = "AllocWalk";
  // Three frames at 20 a second repeat every 0.15 seconds, so the animator keeps switching
  // sprites.
  walk.states.push_back({.name = "Walk", .frames = {"alloc_rect", "alloc_tri", "alloc_round"}, .frameRate = 20.0f});
  auto* animated = GameObject::Create("Walker");
  animated->AddComponent<SpriteRenderer>();
  animated->AddComponent<Animator>()->SetController(AnimatorControllerRegistry::Instance().Register(walk));
  auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  // 60 particles a second living 0.5 seconds keep about 30 alive, and a burst of 10 makes about
  // 40, below the cap of 50.
  ps->SetSettings({.rateOverTime = 60.0f, .burstCount = 10, .startLifetime = 0.5f, .maxParticles = 50,
                   .sprite = "alloc_dot"});

  Frames(60);  // warm: lists, buffers and the particle pool at their sizes
  const long news = News(), sdl = g_sdlAllocs.load();
  const int framesBefore = system.FramesDrawn();
  Frames(60);
  // Read before the checks, whose own messages could allocate.
  const long newsAfter = News(), sdlAfter = g_sdlAllocs.load();
  // Restored before the canvas and the render system go out of scope.
  SDL_SetMemoryFunctions(g_malloc, g_calloc, g_realloc, g_free);
  EXPECT_EQ(system.FramesDrawn() - framesBefore, 60);
  // The 40 sprites alone are not enough: the walker or some sparks must have been drawn as well.
  EXPECT_GT(system.DrawnShapes(), 40);
  EXPECT_EQ(newsAfter - news, 0) << "operator new calls in 60 warm frames";
  EXPECT_EQ(sdlAfter - sdl, 0) << "SDL allocations in 60 warm frames";
}

}  // namespace
