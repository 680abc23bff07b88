/*
 * Runs the engine without a display. The constructor builds the engine and the services the
 * options ask for, scheduled input waits in script_, and RunFrame hands the due events to the
 * engine before stepping it once. The other Run methods are loops around RunFrame, so the script
 * and the frame count stay in step whichever one is used. The destructor takes the services down
 * in an order set by what each was built from.
 */
#include "platform/backends/headless/headless_host.h"

#include <cstdlib>
#include <system_error>

#include "platform/audio/audio_manager.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/backends/sdl/offscreen_canvas.h"
#include "platform/core/asset_paths.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/render/render_system.h"
#include "platform/services/analytics_client.h"
#include "platform/ui/localization.h"

namespace platform::headless {
namespace {
std::filesystem::path MakeTempFolder() {
  // mkdtemp replaces the six X's in place and creates the folder, so the string must be writable,
  // and hosts running side by side get different folders.
  std::string pattern = (std::filesystem::temp_directory_path() / "halvorn-headless-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
  return pattern;
}
}  // namespace

HeadlessHost::HeadlessHost(HostOptions options) {
  if (options.dataFolder.empty()) {
    dataFolder_ = MakeTempFolder();
    // Marks the folder for deletion by the destructor; one passed in by the caller is left alone.
    ownsDataFolder_ = true;
  } else {
    dataFolder_ = options.dataFolder;
  }
  EngineConfig config;
  config.seed = options.seed;
  config.dataFolder = dataFolder_;
  config.systemLanguage = options.systemLanguage;
  config.operatingSystem = options.operatingSystem;
  config.mobilePlatform = options.mobilePlatform;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  engine_ = std::make_unique<Engine>(config);
  engine_->App().urlOpener = [this](const std::string& url) { openedUrls_.push_back(url); };
  if (options.audio) {
    audioBackend_ = std::make_unique<RecordingAudioBackend>();
    audio_ = std::make_unique<AudioSystem>(*audioBackend_, options.seed);
    audio_->LoadFile(AssetPath("sounds.json"));
  }
  if (options.localization) {
    texts_ = std::make_unique<LocalizationSystem>();
    texts_->LoadFile(AssetPath("localization.json"));
  }
  if (options.analytics) {
    analytics_ = std::make_unique<JsonLinesAnalytics>(dataFolder_ / "analytics.jsonl");
    // The slot's former client is kept for the destructor to put back, so hosts with analytics
    // that overlap must end in reverse order of creation.
    previousAnalytics_ = ServiceSlot<AnalyticsClient>::Install(analytics_.get());
  }
  if (options.physics) physics_ = std::make_unique<PhysicsWorld2D>(*engine_);
  if (options.rendering) {
    canvas_ = std::make_unique<sdl::OffscreenCanvas>();
    rendering_ = std::make_unique<RenderSystem>(*engine_, canvas_.get());
  }
}

HeadlessHost::~HeadlessHost() {
  // Scene objects go first: their hooks may still reach the services.
  engine_->Scenes().Unload();
  // The render system was given the canvas and the engine, so it goes before both.
  rendering_.reset();
  canvas_.reset();
  physics_.reset();
  // The slot gets its former client back before this one is destroyed, or it would point at a dead
  // object.
  if (analytics_) ServiceSlot<AnalyticsClient>::Install(static_cast<AnalyticsClient*>(previousAnalytics_));
  analytics_.reset();
  engine_.reset();
  texts_.reset();
  audio_.reset();
  audioBackend_.reset();
  if (ownsDataFolder_) {
    std::error_code ec;
    // With an error_code, a failed delete is reported in ec and not thrown out of the destructor.
    std::filesystem::remove_all(dataFolder_, ec);
  }
}

// Equal keys in a multimap keep insertion order, so events for the same frame are replayed in the
// order they were scheduled.
void HeadlessHost::Schedule(int frame, const PlatformEvent& event) { script_.emplace(frame, event); }

void HeadlessHost::TouchDown(int frame, int finger, Vector2 p) {
  Schedule(frame, {.type = PlatformEvent::Type::TouchDown, .finger = finger, .position = p});
}
void HeadlessHost::TouchMove(int frame, int finger, Vector2 p) {
  Schedule(frame, {.type = PlatformEvent::Type::TouchMove, .finger = finger, .position = p});
}
void HeadlessHost::TouchUp(int frame, int finger) {
  Schedule(frame, {.type = PlatformEvent::Type::TouchUp, .finger = finger});
}
void HeadlessHost::KeyDown(int frame, KeyCode key) {
  Schedule(frame, {.type = PlatformEvent::Type::KeyDown, .key = key});
}
void HeadlessHost::KeyUp(int frame, KeyCode key) { Schedule(frame, {.type = PlatformEvent::Type::KeyUp, .key = key}); }
void HeadlessHost::Focus(int frame, bool focused) {
  Schedule(frame, {.type = PlatformEvent::Type::Focus, .flag = focused});
}
void HeadlessHost::Pause(int frame, bool paused) {
  Schedule(frame, {.type = PlatformEvent::Type::Pause, .flag = paused});
}

double HeadlessHost::FrameStep() const {
  const int fps = engine_->App().targetFrameRate;
  // Read anew for each frame, so a changed target rate counts from the next step: 30 gives 1/30 s,
  // while 0 or -1 falls back to 1/60 s.
  return 1.0 / (fps > 0 ? fps : 60);
}

void HeadlessHost::RunFrame() {
  const int frame = NextFrame();
  // The test is <= so that late events still go out: if frame 5 is next, events for frames 3 and 5
  // are both pushed, 3 first.
  while (!script_.empty() && script_.begin()->first <= frame) {
    engine_->PushEvent(script_.begin()->second);
    script_.erase(script_.begin());
  }
  engine_->Frame(FrameStep());
}

void HeadlessHost::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void HeadlessHost::RunSeconds(double seconds) {
  double elapsed = 0.0;
  // The small tolerance absorbs rounding in the sum, which could otherwise add a frame. At 60 fps,
  // 0.04 s takes 3 frames, since two steps reach only 0.033.
  while (elapsed + 1e-9 < seconds) {
    elapsed += FrameStep();
    RunFrame();
  }
}

bool HeadlessHost::CaptureTo(const std::string& path) {
  if (!rendering_) {
    Log::Error("Capture to '" + path + "' refused: this host was made without rendering.");
    return false;
  }
  return rendering_->RenderToPng(path);
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is tested only after a frame, so one that already holds still costs a frame, and
  // a maxFrames of 0 returns false without asking.
  for (int i = 0; i < maxFrames; ++i) {
    RunFrame();
    if (done()) return true;
  }
  return false;
}

}  // namespace platform::headless
