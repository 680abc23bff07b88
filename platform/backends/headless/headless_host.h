#pragma once
// The deterministic host: runs engine frames at a fixed step of
// 1 / target frame rate, feeds scripted touches, keys, focus and pause
// changes at given frames, and records what the game asked of the device.
// The same seed and the same script give the same run.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace platform {
class AudioSystem;
class RecordingAudioBackend;
class LocalizationSystem;
class JsonLinesAnalytics;
class PhysicsWorld2D;
class RenderSystem;
class Canvas;
}  // namespace platform

namespace platform::headless {

struct HostOptions {
  uint64_t seed = 1;
  // Empty: a fresh temporary folder, removed with the host.
  std::filesystem::path dataFolder;
  SystemLanguage systemLanguage = SystemLanguage::English;
  std::string operatingSystem = "Linux (headless)";
  bool mobilePlatform = false;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // The device services the host provides. Audio is recorded (sounds.json
  // loaded), texts come from localization.json, analytics go to
  // analytics.jsonl in the data folder.
  bool audio = true;
  bool localization = true;
  bool analytics = true;
  // A physics world (off for tests that make their own).
  bool physics = false;
  // Offscreen drawing for captures (Application::CaptureScreenshot, CaptureTo).
  bool rendering = false;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HostOptions options = {});
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  Engine& GetEngine() { return *engine_; }
  const std::filesystem::path& DataFolder() const { return dataFolder_; }

  // Frames are numbered from 1; an event scheduled for frame F is applied in
  // the platform-event step of frame F. Scheduling for a past frame applies
  // it in the next frame.
  void TouchDown(int frame, int finger, Vector2 screenPosition);
  void TouchMove(int frame, int finger, Vector2 screenPosition);
  void TouchUp(int frame, int finger);
  void KeyDown(int frame, KeyCode key);
  void KeyUp(int frame, KeyCode key);
  void Focus(int frame, bool focused);
  void Pause(int frame, bool paused);
  void Schedule(int frame, const PlatformEvent& event);

  // The next frame's number.
  int NextFrame() const { return engine_->GetTime().frameCount + 1; }
  // Seconds per frame: 1 / target frame rate (60 when none is set).
  double FrameStep() const;

  void RunFrame();
  void RunFrames(int count);
  // Runs whole frames until at least `seconds` of frame steps have passed.
  void RunSeconds(double seconds);
  // Runs until `done` holds after a frame; false if `maxFrames` ran out first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

  // The services made for the options; null where an option is off.
  RecordingAudioBackend* AudioRecord() const { return audioBackend_.get(); }
  AudioSystem* Audio() const { return audio_.get(); }
  LocalizationSystem* Texts() const { return texts_.get(); }
  JsonLinesAnalytics* Analytics() const { return analytics_.get(); }
  PhysicsWorld2D* Physics() const { return physics_.get(); }
  RenderSystem* Rendering() const { return rendering_.get(); }

  // Draws the current state of the world to a PNG now; false (logged) when
  // rendering is off or the file cannot be written.
  bool CaptureTo(const std::string& path);

 private:
  std::filesystem::path dataFolder_;
  bool ownsDataFolder_ = false;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<RecordingAudioBackend> audioBackend_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<LocalizationSystem> texts_;
  std::unique_ptr<JsonLinesAnalytics> analytics_;
  std::unique_ptr<PhysicsWorld2D> physics_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<RenderSystem> rendering_;
  void* previousAnalytics_ = nullptr;
  std::multimap<int, PlatformEvent> script_;
  std::vector<std::string> openedUrls_;
};

}  // namespace platform::headless
