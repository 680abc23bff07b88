#include "platform/backends/headless/headless_host.h"

#include <cstdlib>
#include <system_error>

namespace platform::headless {
namespace {
std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "halvorn-headless-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data folder");
  return pattern;
}
}  // namespace

HeadlessHost::HeadlessHost(HostOptions options) {
  if (options.dataFolder.empty()) {
    dataFolder_ = MakeTempFolder();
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
}

HeadlessHost::~HeadlessHost() {
  engine_.reset();
  if (ownsDataFolder_) {
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
  }
}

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
  return 1.0 / (fps > 0 ? fps : 60);
}

void HeadlessHost::RunFrame() {
  const int frame = NextFrame();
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
  while (elapsed + 1e-9 < seconds) {
    elapsed += FrameStep();
    RunFrame();
  }
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    RunFrame();
    if (done()) return true;
  }
  return false;
}

}  // namespace platform::headless
