/*
 * Draws small scenes through the render system onto an offscreen canvas and checks single pixels
 * of the resulting PNG. The fixture registers the test sprites and sets up a camera with a black
 * background; Sprite places one object, Render writes a frame into the host's data folder, and Png
 * loads that file again so that Near can compare colours. Coordinates are chosen a few pixels away
 * from shape edges, where the result does not hinge on how an edge is rounded. Other tests cover
 * image files, screenshots, failed writes and a change of screen size.
 */
#include "platform/backends/sdl/offscreen_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

struct Rgb {
  int r, g, b;
};

// A PNG read back through SDL_image, as any viewer would see it.
class Png {
 public:
  explicit Png(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded) {
      // Brings whatever format the file had to four bytes a pixel in the order R, G, B, A, which
      // At relies on. If loading or converting fails, the surface stays null.
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Png() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  // Has to be true before the size or a pixel is read, as those use the surface without a check.
  bool Ok() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  // Pixel from the top-left.
  Rgb At(int x, int y) const {
    // Steps by pitch and not by width times 4, because rows may be padded. The position must lie
    // inside the image.
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 3) {
  // The tolerance applies to each channel on its own and absorbs rounding in blending and colour
  // conversion.
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") instead of ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// 200 x 400 pixels through a camera of size 1 at the origin: 200 pixels a
// world unit, world (0, 0) at pixel (100, 200), world y up is pixel y down.
class OffscreenTest : public halvorn_test::HeadlessTest {
 protected:
  platform::headless::HostOptions Options() override {
    platform::headless::HostOptions o;
    o.screenWidth = 200;
    o.screenHeight = 400;
    return o;
  }
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& s = SpriteRegistry::Instance();
    // 200 pixels a unit equals the camera's scale, so a sprite's pixelSize is also its size on
    // screen: 20 / 200 x 200 = 20.
    s.Register({.name = "px_rect", .shape = SpriteShape::Rect, .color = Color::Red(), .pixelSize = {20, 20}, .pixelsPerUnit = 200});
    s.Register({.name = "px_circle", .shape = SpriteShape::Circle, .color = Color::Green(), .pixelSize = {40, 40}, .pixelsPerUnit = 200});
    s.Register({.name = "px_triangle", .shape = SpriteShape::Triangle, .color = Color::Blue(), .pixelSize = {40, 40}, .pixelsPerUnit = 200});
    s.Register({.name = "px_rounded", .shape = SpriteShape::RoundedRect, .color = Color::White(),
                .pixelSize = {40, 40}, .pixelsPerUnit = 200, .cornerRadius = 0.5f});
    // Needs the engine, which is there only after the base SetUp; TearDown therefore drops it
    // before the base one runs.
    system_ = std::make_unique<RenderSystem>(Engine(), &canvas_);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(1.0f);
    camera->SetBackgroundColor(Color::Black());
  }
  void TearDown() override {
    system_.reset();
    HeadlessTest::TearDown();
  }
  SpriteRenderer* Sprite(const char* sprite, Vector2 at, int order = 0) {
    auto* r = GameObject::Create(sprite)->AddComponent<SpriteRenderer>();
    r->transform()->SetPosition(at);
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
    return r;
  }
  std::filesystem::path Render(const char* name = "frame.png") {
    const auto path = Host().DataFolder() / name;
    // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void. A second
    // frame in one test needs its own name or it replaces the first.
    EXPECT_TRUE(system_->RenderToPng(path.string()));
    return path;
  }

  // Declared before the render system, which keeps a pointer to it, so that it is destroyed later.
  sdl::OffscreenCanvas canvas_;
  std::unique_ptr<RenderSystem> system_;
};

TEST_F(OffscreenTest, ThePngShowsEachShapeWhereTheCameraPutsIt) {
  Sprite("px_rect", {-0.25f, 0.5f});     // pixel (50, 100), 20 x 20
  Sprite("px_circle", {0.25f, 0.5f});    // pixel (150, 100), 40 across
  Sprite("px_triangle", {-0.25f, -0.5f});  // pixel (50, 300)
  Sprite("px_rounded", {0.25f, -0.5f});  // pixel (150, 300)
  Png png(Render());
  ASSERT_TRUE(png.Ok()) << IMG_GetError();
  EXPECT_EQ(png.Width(), 200);
  EXPECT_EQ(png.Height(), 400);
  EXPECT_TRUE(Near(png.At(50, 100), {255, 0, 0}));
  // The square covers 40 to 60 across and 90 to 110 down, so this is one pixel inside its corner,
  // and x = 37 is three pixels outside.
  EXPECT_TRUE(Near(png.At(41, 91), {255, 0, 0})) << "the square's corner";
  EXPECT_TRUE(Near(png.At(37, 100), {0, 0, 0})) << "just outside the square";
  EXPECT_TRUE(Near(png.At(150, 100), {0, 255, 0}));
  // 17 pixels from the centre of a circle of radius 20. The next point is 17 away in both
  // directions, about 24 in all, and so outside.
  EXPECT_TRUE(Near(png.At(150, 83), {0, 255, 0})) << "near the circle's rim";
  EXPECT_TRUE(Near(png.At(133, 83), {0, 0, 0})) << "the circle's bounding-box corner stays empty";
  EXPECT_TRUE(Near(png.At(50, 305), {0, 0, 255}));
  // Four pixels below the tip the triangle is only about 4 wide, so x = 50 is inside and x = 34 is
  // not. Upside down, both checks would fail.
  EXPECT_TRUE(Near(png.At(50, 284), {0, 0, 255})) << "near the apex, which points up";
  EXPECT_TRUE(Near(png.At(34, 284), {0, 0, 0})) << "beside the apex";
  EXPECT_TRUE(Near(png.At(32, 318), {0, 0, 255})) << "the base's corner";
  EXPECT_TRUE(Near(png.At(150, 300), {255, 255, 255}));
  EXPECT_TRUE(Near(png.At(132, 282), {0, 0, 0})) << "the rounded corner is cut";
  EXPECT_TRUE(Near(png.At(150, 282), {255, 255, 255})) << "the edge between corners is not";
}

TEST_F(OffscreenTest, LaterSortingOrdersCoverEarlierOnesAndAlphaBlends) {
  // Created first but with the higher order, so drawing in order of creation would put it
  // underneath and fail.
  SpriteRenderer* top = Sprite("px_rect", {0.0f, 0.0f}, 5);
  // Enlarged to 0.4 units, 80 pixels, so that it surrounds the 20 pixel square on all sides.
  Sprite("px_circle", {0.0f, 0.0f}, 1)->SetSize({0.4f, 0.4f});
  top->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
  Png png(Render());
  ASSERT_TRUE(png.Ok());
  // Half-transparent red over green: about half of each.
  EXPECT_TRUE(Near(png.At(100, 200), {128, 128, 0}, 4));
  EXPECT_TRUE(Near(png.At(100, 180), {0, 255, 0})) << "outside the square, the circle shows";
  // Now below the circle's order of 1. Full opacity is restored as well, so that only the order
  // decides the colour.
  top->SetSortingOrder(0);
  top->SetColor(Color::White());
  Png covered(Render("covered.png"));
  EXPECT_TRUE(Near(covered.At(100, 200), {0, 255, 0})) << "now the circle draws over the square";
}

TEST_F(OffscreenTest, ImagesKeepTheirOrientationAndMirror) {
  // A 2 x 2 image: red, green over blue, white.
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(image, nullptr);
  const Uint8 pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // Copied row by row, two pixels of 4 bytes each, because the surface's rows may be longer than 8
  // bytes.
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<Uint8*>(image->pixels) + y * image->pitch, pixels + y * 8, 8);
  const auto file = Host().DataFolder() / "tiles.png";
  ASSERT_EQ(IMG_SavePNG(image, file.string().c_str()), 0);
  SDL_FreeSurface(image);
  SpriteRegistry::Instance().Register(
      {.name = "px_image", .shape = SpriteShape::Image, .image = file.string(), .pixelSize = {40, 40}, .pixelsPerUnit = 200});
  SpriteRenderer* r = Sprite("px_image", {0.0f, 0.0f});  // pixels 80..120 both ways
  Png png(Render());
  ASSERT_TRUE(png.Ok());
  // Each image pixel is stretched to a 20 x 20 block, and the samples sit at the block centres,
  // away from any blending between neighbours. The wider tolerance allows for scaling.
  EXPECT_TRUE(Near(png.At(90, 190), {255, 0, 0}, 8)) << "the image's first row is the sprite's top";
  EXPECT_TRUE(Near(png.At(110, 190), {0, 255, 0}, 8));
  EXPECT_TRUE(Near(png.At(90, 210), {0, 0, 255}, 8));
  EXPECT_TRUE(Near(png.At(110, 210), {255, 255, 255}, 8));
  r->SetFlipX(true);
  Png mirrored(Render("mirrored.png"));
  // Mirroring swaps the columns and leaves the rows alone, so red and green change places at the
  // top.
  EXPECT_TRUE(Near(mirrored.At(90, 190), {0, 255, 0}, 8));
  EXPECT_TRUE(Near(mirrored.At(110, 190), {255, 0, 0}, 8));
}

TEST_F(OffscreenTest, AnImageThatWillNotLoadIsLoggedOnceAndDrawnMagenta) {
  SpriteRegistry::Instance().Register({.name = "px_lost_image", .shape = SpriteShape::Image,
                                       .image = (Host().DataFolder() / "absent.png").string(), .pixelSize = {40, 40}, .pixelsPerUnit = 200});
  Sprite("px_lost_image", {0.0f, 0.0f});
  Log::Capture log;
  Render();
  // A second frame must show the same replacement colour without trying to report the failure
  // again.
  Png png(Render("again.png"));
  EXPECT_TRUE(Near(png.At(100, 200), {255, 0, 255}));
  EXPECT_EQ(log.Count(LogLevel::Error, "absent.png"), 1);
}

TEST_F(OffscreenTest, AScreenshotRequestWritesThePngIntoTheDataFolder) {
  Sprite("px_rect", {0.0f, 0.0f});
  Application::CaptureScreenshot("shot.png");
  // The request is carried out while a frame runs, so the file is there only after this.
  Frames(1);
  Png png(Host().DataFolder() / "shot.png");
  ASSERT_TRUE(png.Ok());
  EXPECT_TRUE(Near(png.At(100, 200), {255, 0, 0}));
  // A corner in the camera's background colour shows that the whole frame was captured, not just
  // the sprite.
  EXPECT_TRUE(Near(png.At(5, 5), {0, 0, 0}));
}

TEST_F(OffscreenTest, AnUnwritablePathIsAnErrorNotASuccess) {
  Log::Capture log;
  // The parent folders do not exist and are not created, so the write has to fail.
  EXPECT_FALSE(system_->RenderToPng((Host().DataFolder() / "no" / "such" / "folder.png").string()));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot write"));
}

TEST_F(OffscreenTest, TheSurfaceFollowsAScreenResize) {
  Sprite("px_rect", {0.0f, 0.0f});
  Render();
  EXPECT_EQ(canvas_.Width(), 200);
  // Only queued here; the next frame applies it. The render after that must use the new size, not
  // the surface made for 200 x 400.
  Engine().PushEvent({.type = PlatformEvent::Type::Resize, .width = 100, .height = 300});
  Frames(1);
  Png png(Render("resized.png"));
  ASSERT_TRUE(png.Ok());
  EXPECT_EQ(png.Width(), 100);
  EXPECT_EQ(png.Height(), 300);
  // Size 1 still spans the height: 150 pixels a unit, the square 30 across at the centre.
  EXPECT_TRUE(Near(png.At(50, 150), {255, 0, 0}));
  // 18 pixels above the centre, beyond the square's edge.
  EXPECT_TRUE(Near(png.At(50, 132), {0, 0, 0}));
  EXPECT_NEAR(canvas_.PixelAt(50, 150).r, 1.0f, 0.02f) << "the canvas reads the same frame back";
  // Valid columns end at 99, so x = 100 is the first one outside, and the answer is a transparent
  // pixel.
  EXPECT_EQ(canvas_.PixelAt(100, 0).a, 0.0f) << "outside the frame";
}

}  // namespace
