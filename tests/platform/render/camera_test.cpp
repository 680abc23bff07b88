/*
 * Checks that Camera converts points between world, viewport and screen on two portrait screens,
 * and how it chooses its aspect and the main camera. The parameterised tests build their own
 * headless host, because the screen size has to be known before the camera is set up; the others
 * use the shared fixture, whose screen is 1080 x 1920. Depth in viewport and screen points is the
 * distance in front of the camera.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_host.h"
#include "platform/core/log.h"
#include "tests/support/headless_fixture.h"

using namespace platform;

namespace {

// The game's framing rule: the visible width stays 2 world units on any
// portrait screen, so the orthographic size is 2 x 0.5 / aspect.
constexpr float kFixedWidth = 0.5f;

// expectedSize is 1 / aspect, rounded: 1080 / 1920 = 0.5625 gives 1.7778 and 1080 / 2340 gives
// 2.1667. The comparison allows 0.005 for that rounding.
struct Screen916 {
  const char* name;
  int width;
  int height;
  float expectedSize;
};

class CameraScreenTest : public ::testing::TestWithParam<Screen916> {
 protected:
  void SetUp() override {
    platform::headless::HostOptions o;
    o.screenWidth = GetParam().width;
    o.screenHeight = GetParam().height;
    host_ = std::make_unique<platform::headless::HeadlessHost>(o);
    host_->GetEngine().Scenes().Register(0, "Test", [](Scene&) {});
    host_->GetEngine().Scenes().LoadNow(0);
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0.0f, -0.3f, -10.0f});
    camera_ = go->AddComponent<Camera>();
    // Aspect() comes from the host's screen, so the host must exist first. Half the visible width
    // is size x aspect = 1, whatever the screen.
    camera_->SetOrthographicSize(2.0f * kFixedWidth / camera_->Aspect());
  }
  std::unique_ptr<platform::headless::HeadlessHost> host_;
  Camera* camera_ = nullptr;
};

TEST_P(CameraScreenTest, OrthographicSizeIsHalfTheVisibleHeight) {
  const Screen916& s = GetParam();
  EXPECT_NEAR(camera_->OrthographicSize(), s.expectedSize, 0.005f);
  EXPECT_NEAR(camera_->Aspect(), static_cast<float>(s.width) / static_cast<float>(s.height), 1e-6f);
  // The view's edges, centred on the camera at y = -0.3.
  const Vector3 bottomLeft = camera_->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
  const Vector3 topRight = camera_->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
  EXPECT_NEAR(topRight.x - bottomLeft.x, 2.0f, 1e-4f);
  EXPECT_NEAR(topRight.y - bottomLeft.y, 2.0f * camera_->OrthographicSize(), 1e-4f);
  EXPECT_NEAR(bottomLeft.x, -1.0f, 1e-4f);
  EXPECT_NEAR(topRight.y, -0.3f + camera_->OrthographicSize(), 1e-4f);
}

TEST_P(CameraScreenTest, WorldViewportAndScreenRoundTrip) {
  const Screen916& s = GetParam();
  // The last point lies outside the view and the last two off the z = 0 plane: nothing may be
  // clamped, and in an orthographic view depth must not shift x or y.
  const Vector3 points[] = {{0.0f, -0.75f, 0.0f}, {-1.0f, 1.2f, 0.0f}, {0.8f, -1.9f, 2.0f}, {3.0f, 4.0f, -1.0f}};
  for (const Vector3& p : points) {
    const Vector3 v = camera_->WorldToViewportPoint(p);
    EXPECT_NEAR(v.z, p.z + 10.0f, 1e-5f) << "viewport z is the distance in front of the camera";
    const Vector3 back = camera_->ViewportToWorldPoint(v);
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
    const Vector3 px = camera_->WorldToScreenPoint(p);
    EXPECT_NEAR(px.x, v.x * static_cast<float>(s.width), 1e-2f);
    EXPECT_NEAR(px.y, v.y * static_cast<float>(s.height), 1e-2f);
    const Vector3 fromScreen = camera_->ScreenToWorldPoint(px);
    EXPECT_NEAR(fromScreen.x, p.x, 1e-4f);
    EXPECT_NEAR(fromScreen.y, p.y, 1e-4f);
  }
  // Screen pixels start bottom-left, like touches: the centre of the screen
  // is the camera's position, the origin pixel its bottom-left corner.
  const Vector3 centre = camera_->ScreenToWorldPoint(
      {static_cast<float>(s.width) / 2.0f, static_cast<float>(s.height) / 2.0f, 10.0f});
  // The depth of 10 cancels the camera's z of -10, so the centre lands on z = 0.
  EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
  EXPECT_NEAR(centre.y, -0.3f, 1e-5f);
  EXPECT_NEAR(centre.z, 0.0f, 1e-5f);
  const Vector3 origin = camera_->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(origin.x, -1.0f, 1e-4f);
  EXPECT_NEAR(origin.y, -0.3f - camera_->OrthographicSize(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Portrait, CameraScreenTest,
                         ::testing::Values(Screen916{"Ratio9x16", 1080, 1920, 1.78f},
                                           Screen916{"Ratio9x19_5", 1080, 2340, 2.17f}),
                         [](const auto& info) { return std::string(info.param.name); });

class CameraTest : public halvorn_test::HeadlessTest {};

TEST_F(CameraTest, AspectFollowsTheScreenUntilFixed) {
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  EXPECT_NEAR(camera->Aspect(), 1080.0f / 1920.0f, 1e-6f);
  Engine().PushEvent({.type = PlatformEvent::Type::Resize, .width = 1080, .height = 2340});
  Frames(1);
  EXPECT_NEAR(camera->Aspect(), 1080.0f / 2340.0f, 1e-6f);
  camera->SetAspect(0.5f);
  EXPECT_EQ(camera->Aspect(), 0.5f);
  // The right edge lies size x aspect from a camera at x = 0; the fixed 0.5 has to be used here,
  // not the screen's ratio.
  EXPECT_NEAR(camera->ViewportToWorldPoint({1.0f, 0.5f, 0.0f}).x, camera->OrthographicSize() * 0.5f, 1e-5f);
  camera->ResetAspect();
  // Back to the resized screen's ratio, not to the one the camera started with.
  EXPECT_NEAR(camera->Aspect(), 1080.0f / 2340.0f, 1e-6f);
}

TEST_F(CameraTest, UnusableSizesAndAspectsAreRefusedWithALogLine) {
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->SetOrthographicSize(2.0f);
  Log::Capture log;
  camera->SetOrthographicSize(0.0f);
  camera->SetOrthographicSize(-1.0f);
  camera->SetAspect(0.0f);
  EXPECT_EQ(camera->OrthographicSize(), 2.0f);
  EXPECT_NEAR(camera->Aspect(), 1080.0f / 1920.0f, 1e-6f);
  // The size of 2 was set before the capture began, so the three warnings come from the three
  // refused calls, one each.
  EXPECT_EQ(log.Count(LogLevel::Warning, "refused"), 3);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = GameObject::Create("First")->AddComponent<Camera>();
  // An untagged camera serves while no tagged one is usable.
  EXPECT_EQ(Camera::Main(), first);
  GameObject* taggedObject = GameObject::Create("Tagged");
  taggedObject->SetTag("MainCamera");
  Camera* tagged = taggedObject->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
  tagged->SetEnabled(true);
  taggedObject->SetActive(false);
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  taggedObject->SetActive(true);
  // first is disabled here, so the tagged camera is the only one Main could return. Destroy has to
  // count for Main at once, before the frame that follows.
  Object::Destroy(taggedObject);
  EXPECT_EQ(Camera::Main(), nullptr) << "a destroyed camera is never the main one";
  Frames(1);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), first);
}

}  // namespace
