/*
 * Checks which renderers RenderSystem draws, in what order and where, by reading the calls a
 * RecordingCanvas received. The fixture installs the system in the engine and adds one camera;
 * tests add sprites with Sprite and render with Draw, which asks for a PNG directly. Some tests
 * use Application::CaptureScreenshot and Frames instead, to cover the path where the engine itself
 * decides whether to render. DrawnNames shows the renderers chosen, canvas_.calls what reached the
 * canvas, and the two can differ.
 */
#include "platform/render/render_system.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/platform/render/recording_canvas.h"
#include "tests/support/headless_fixture.h"

using namespace platform;
using halvorn_test::RecordingCanvas;

namespace {

// A 100 x 200 pixel screen through a camera of size 1 at the origin: one
// world unit is 100 pixels, world (0, 0) is pixel (50, 100).
class RenderSystemTest : public halvorn_test::HeadlessTest {
 protected:
  platform::headless::HostOptions Options() override {
    platform::headless::HostOptions o;
    o.screenWidth = 100;
    o.screenHeight = 200;
    return o;
  }
  void SetUp() override {
    HeadlessTest::SetUp();
    // The registry is a shared instance and SetUp runs before each test, which works because
    // registering a name again replaces its definition. The test sprites are sized so that one
    // sprite pixel comes out as one screen pixel at scale 1: the 10 x 40 post is 0.1 x 0.4 units,
    // drawn at 100 pixels a unit.
    auto& sprites = SpriteRegistry::Instance();
    sprites.Register({.name = "test_square", .shape = SpriteShape::Rect, .pixelSize = {10, 10}});
    sprites.Register({.name = "test_disc", .shape = SpriteShape::Circle, .color = Color::Red(), .pixelSize = {20, 20}});
    sprites.Register({.name = "test_post", .shape = SpriteShape::Rect, .pixelSize = {10, 40}, .pivot = {0.5f, 0.0f}});
    system_ = std::make_unique<RenderSystem>(Engine(), &canvas_);
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    camera_ = cam->AddComponent<Camera>();
    camera_->SetOrthographicSize(1.0f);
    camera_->SetBackgroundColor(Color::Blue());
  }
  void TearDown() override {
    // The system takes itself off the engine when destroyed, so it goes before the base class
    // tears its own state down.
    system_.reset();
    HeadlessTest::TearDown();
  }
  SpriteRenderer* Sprite(const char* name, Vector3 at, int order, const char* sprite = "test_square") {
    auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    r->transform()->SetPosition(at);
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
    return r;
  }
  // Lists what the system chose to draw, including renderers that put no shape on the canvas, such
  // as one with an empty sprite name.
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    for (Renderer* r : system_->DrawList()) names.push_back(r->gameObject()->Name());
    return names;
  }
  // A failed ASSERT in a helper returns from the helper only, so the calling test still runs on
  // after a failed render.
  void Draw() { ASSERT_TRUE(system_->RenderToPng("frame.png")); }

  // Declared before system_, which is given its address, so that the canvas outlives the system.
  RecordingCanvas canvas_;
  std::unique_ptr<RenderSystem> system_;
  Camera* camera_ = nullptr;
};

// Equal orders keep creation order: b and e share -1, a and c share 3. Raising e to 10 moves it
// from second place to last.
TEST_F(RenderSystemTest, DrawsInSortingOrderThenCreationOrder) {
  Sprite("a", {}, 3);
  Sprite("b", {}, -1);
  Sprite("c", {}, 3);
  Sprite("d", {}, 0);
  SpriteRenderer* e = Sprite("e", {}, -1);
  Draw();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
  ASSERT_EQ(canvas_.calls.size(), 5u);
  // Order changes take effect on the next frame.
  e->SetSortingOrder(10);
  Draw();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"b", "d", "a", "c", "e"}));
}

TEST_F(RenderSystemTest, OnlyActiveEnabledLiveRenderersAreDrawn) {
  Sprite("shown", {}, 0);
  Sprite("disabled", {}, 0)->SetEnabled(false);
  Sprite("inactive", {}, 0)->gameObject()->SetActive(false);
  SpriteRenderer* doomed = Sprite("doomed", {}, 0);
  // No frame runs between Destroy and Draw, so a destroyed object must be left out at once, not
  // only after the engine has removed it.
  Object::Destroy(doomed->gameObject());
  GameObject* parent = GameObject::Create("parent");
  SpriteRenderer* child = Sprite("child", {}, 0);
  child->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  Sprite("nameless", {}, 0, "");
  Draw();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"shown", "nameless"}));
  EXPECT_EQ(canvas_.calls.size(), 1u) << "an empty sprite name draws nothing";
  // The child comes back between the other two: its place follows from when it was created, not
  // from when it became active again.
  parent->SetActive(true);
  Frames(1);
  Draw();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"shown", "child", "nameless"}));
}

TEST_F(RenderSystemTest, PlacesSpritesWhereTheCameraSeesThem) {
  Sprite("centre", {0.0f, 0.0f, 0.0f}, 0);
  // Pixel x is 50 + 0.3 x 100 = 80 and pixel y is 100 + 0.5 x 100 = 150. Once the camera moves to
  // the same x and y, this sprite lands in the middle.
  Sprite("right", {0.3f, -0.5f, 0.0f}, 1);
  Draw();
  ASSERT_EQ(canvas_.calls.size(), 2u);
  EXPECT_EQ(canvas_.background, Color::Blue());
  EXPECT_EQ(canvas_.width, 100);
  EXPECT_EQ(canvas_.height, 200);
  EXPECT_NEAR(canvas_.calls[0].Center().x, 50.0f, 1e-3f);
  EXPECT_NEAR(canvas_.calls[0].Center().y, 100.0f, 1e-3f);
  EXPECT_NEAR(canvas_.calls[1].Center().x, 80.0f, 1e-3f);
  EXPECT_NEAR(canvas_.calls[1].Center().y, 150.0f, 1e-3f) << "world y up is pixel y down";
  // Moving the camera moves everything the other way.
  camera_->transform()->SetPosition({0.3f, -0.5f, -10.0f});
  Draw();
  EXPECT_NEAR(canvas_.calls[1].Center().x, 50.0f, 1e-3f);
  EXPECT_NEAR(canvas_.calls[1].Center().y, 100.0f, 1e-3f);
}

// One row of the placement table. The expected pixels are worked out by hand: turned left by 90
// degrees, the top at (0, 0.4) goes to (-0.4, 0), which is pixel (50 - 40, 100) = (10, 100).
struct Placement {
  const char* name;
  float rotation;
  Vector3 scale;
  bool flipX;
  bool explicitSize;
  // Expected pixel of the sprite's top-centre (u 0.5, v 1) and its width.
  Vector2 top;
  float width;
};

// RenderSystemTest is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second ::testing::Test base.
class PlacementTest : public RenderSystemTest, public ::testing::WithParamInterface<Placement> {};

// A post 0.1 x 0.4 with its pivot at the bottom centre, standing at world (0, 0):
// rotation, scale, explicit size and mirroring all turn about that pivot.
TEST_P(PlacementTest, PivotRotationScaleAndMirroring) {
  const Placement& p = GetParam();
  SpriteRenderer* post = Sprite("post", {0.0f, 0.0f, 0.0f}, 0, "test_post");
  post->transform()->SetLocalEulerAngles({0.0f, 0.0f, p.rotation});
  post->transform()->SetLocalScale(p.scale);
  post->SetFlipX(p.flipX);
  // An explicit size replaces the sprite's 0.1 x 0.4 but is still scaled: 0.2 high is 20 pixels,
  // so the top is at y 80, and with a y scale of 2 it is at y 60.
  if (p.explicitSize) post->SetSize({0.2f, 0.2f});
  Draw();
  ASSERT_EQ(canvas_.calls.size(), 1u);
  const PixelQuad& q = canvas_.calls[0].quad;
  const Vector2 top = q.At(0.5f, 1.0f);
  EXPECT_NEAR(top.x, p.top.x, 1e-3f);
  EXPECT_NEAR(top.y, p.top.y, 1e-3f);
  // The length of the axis is compared, not its x part, because in the turned cases the width runs
  // along pixel y.
  EXPECT_NEAR(std::abs(q.axisX.Magnitude()), p.width, 1e-3f);
  // Bottom centre stays on the pivot whatever happens.
  EXPECT_NEAR(q.At(0.5f, 0.0f).x, 50.0f, 1e-3f);
  EXPECT_NEAR(q.At(0.5f, 0.0f).y, 100.0f, 1e-3f);
  // Mirroring shows as a negative x axis: images come out reversed.
  EXPECT_EQ(q.axisX.x < 0.0f, p.flipX != (p.scale.x < 0.0f));
}

// The last argument turns each row's name into part of the test name, so names must be unique and
// hold only characters allowed in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(Placement{"Upright", 0.0f, {1, 1, 1}, false, false, {50.0f, 60.0f}, 10.0f},
                      Placement{"TurnedLeft", 90.0f, {1, 1, 1}, false, false, {10.0f, 100.0f}, 10.0f},
                      Placement{"TurnedRight", -90.0f, {1, 1, 1}, false, false, {90.0f, 100.0f}, 10.0f},
                      Placement{"Scaled", 0.0f, {2, 0.5f, 1}, false, false, {50.0f, 80.0f}, 20.0f},
                      Placement{"ExplicitSize", 0.0f, {1, 1, 1}, false, true, {50.0f, 80.0f}, 20.0f},
                      Placement{"ExplicitSizeScaled", 0.0f, {1, 2, 1}, false, true, {50.0f, 60.0f}, 20.0f},
                      Placement{"Mirrored", 0.0f, {1, 1, 1}, true, false, {50.0f, 60.0f}, 10.0f},
                      Placement{"FacingLeft", 0.0f, {-1, 1, 1}, false, false, {50.0f, 60.0f}, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Tint and sprite colour multiply channel by channel: red (1, 0, 0, 1) times (1, 1, 1, 0.5) is (1,
// 0, 0, 0.5). The sprite at x 5 would be at pixel 550 on a screen 100 wide, so it counts as culled
// together with the clear one.
TEST_F(RenderSystemTest, ColourIsTheSpriteColourTimesTheTintAndClearOnesAreSkipped) {
  SpriteRenderer* disc = Sprite("disc", {}, 0, "test_disc");
  disc->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
  Sprite("ghost", {}, 1)->SetColor(Color::Clear());
  Sprite("far", {5.0f, 0.0f, 0.0f}, 2);
  Draw();
  ASSERT_EQ(canvas_.calls.size(), 1u);
  EXPECT_EQ(canvas_.calls[0].shape, RecordingCanvas::Shape::Circle);
  EXPECT_EQ(canvas_.calls[0].color, Color(1.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ(system_->DrawnShapes(), 1);
  EXPECT_EQ(system_->CulledShapes(), 2) << "invisible and off-screen sprites never reach the canvas";
}

TEST_F(RenderSystemTest, AnUnknownSpriteDrawsAMagentaPlaceholderAndWarnsOnce) {
  Log::Capture log;
  Sprite("lost", {}, 0, "test_never_defined");
  Draw();
  Draw();
  // Each frame clears the recorded calls, so this is the second frame's placeholder; the single
  // warning covers both frames.
  ASSERT_EQ(canvas_.calls.size(), 1u);
  EXPECT_EQ(canvas_.calls[0].color, Color(1.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_EQ(log.Count(LogLevel::Warning, "test_never_defined"), 1);
}

// The frame count goes 0, 1, 3: nothing for three idle frames, one for the capture, then one for
// each of two frames with drawing always on. The saved list stays at one, because drawing a frame
// does not save it. A relative capture path ends up under the data folder.
TEST_F(RenderSystemTest, DrawsOnlyWhenACaptureIsAskedForUnlessEveryFrame) {
  Sprite("a", {}, 0);
  EXPECT_EQ(Engine().Renderer(), system_.get());
  EXPECT_FALSE(system_->WantsFrame());
  Frames(3);
  EXPECT_EQ(canvas_.frames, 0);
  Application::CaptureScreenshot("shot.png");
  Frames(1);
  EXPECT_EQ(canvas_.frames, 1);
  ASSERT_EQ(canvas_.saved.size(), 1u);
  EXPECT_EQ(std::filesystem::path(canvas_.saved[0]), Host().DataFolder() / "shot.png");
  system_->SetDrawEveryFrame(true);
  EXPECT_TRUE(system_->WantsFrame());
  Frames(2);
  EXPECT_EQ(canvas_.frames, 3);
  EXPECT_EQ(canvas_.saved.size(), 1u);
}

// Both routes must report a failed save: RenderToPng by its return value and a log line, the
// screenshot request by a log line alone, hence two errors in total.
TEST_F(RenderSystemTest, FailuresAreLoggedNotReportedAsSuccess) {
  Log::Capture log;
  canvas_.failSave = true;
  EXPECT_FALSE(system_->RenderToPng("x.png"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "disk full"));
  Application::CaptureScreenshot("shot.png");
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "disk full"), 2);
  system_->SetCanvas(nullptr);
  EXPECT_FALSE(system_->RenderToPng("y.png"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "no canvas"));
}

TEST_F(RenderSystemTest, WithoutACameraTheWorldIsSkippedButPassesDraw) {
  struct Hud : DrawPass {
    std::vector<std::string>* log;
    std::string name;
    void Draw(Canvas& canvas, int w, int h) override {
      log->push_back(name);
      // Origin, x axis and y axis of a quad that covers the whole screen.
      canvas.FillRect({{0, 0}, {static_cast<float>(w), 0}, {0, static_cast<float>(h)}}, Color::White());
    }
  };
  std::vector<std::string> order;
  Hud late, early;
  late.log = early.log = &order;
  late.name = "late";
  early.name = "early";
  // Added in the reverse of the expected sequence, so the result can only come from the order
  // values, where lower runs first.
  system_->AddPass(&late, 10);
  system_->AddPass(&early, -5);
  Sprite("a", {}, 0);
  Draw();
  EXPECT_EQ(order, (std::vector<std::string>{"early", "late"}));
  ASSERT_EQ(canvas_.calls.size(), 3u) << "world first, then the passes";
  Log::Capture log;
  camera_->SetEnabled(false);
  order.clear();
  Draw();
  EXPECT_EQ(canvas_.background, Color::Black());
  EXPECT_EQ(canvas_.calls.size(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "No camera"), 1);
  // The passes are locals, while the system lives on until TearDown, so they must be removed
  // before they go out of scope.
  system_->RemovePass(&late);
  system_->RemovePass(&early);
}

TEST_F(RenderSystemTest, AFaultyRendererIsLoggedAndTheFrameGoesOn) {
  struct Broken : SpriteRenderer {
    // The exception has to be caught per renderer: the sprite named fine still reaches the canvas
    // and Draw still succeeds.
    void Draw(WorldPainter&) override { throw std::runtime_error("bad paint"); }
  };
  GameObject::Create("broken")->AddComponent<Broken>();
  Sprite("fine", {}, 1);
  Log::Capture log;
  Draw();
  EXPECT_TRUE(log.Has(LogLevel::Error, "bad paint"));
  EXPECT_EQ(canvas_.calls.size(), 1u);
}

TEST_F(RenderSystemTest, UninstallsItselfWhenDestroyed) {
  EXPECT_EQ(Engine().Renderer(), system_.get());
  system_.reset();
  EXPECT_EQ(Engine().Renderer(), nullptr);
  Application::CaptureScreenshot("late.png");
  // The capture starts after the request, so the warning it sees comes from the next frame finding
  // no renderer, not from the request itself.
  Log::Capture log;
  Frames(1);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "nothing renders"));
}

}  // namespace
