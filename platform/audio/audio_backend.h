#pragma once
// AudioBackend: what an audio device does for the audio manager. The SDL host
// plugs in a mixer; the headless host and tests plug in a recorder.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A named sound: one of its variations is picked per play; it sounds on one
// bus. Volume and pitch are the group's own, multiplied into every play.
struct SoundGroup {
  std::string name;
  std::string bus = "FX";
  std::vector<std::string> variations;  // clip paths under assets/
  float volume = 1.0f;                  // 0..1
  float pitch = 1.0f;                   // > 0
};

// One play request. The views live only for the call.
struct SoundPlay {
  std::string_view group;
  std::string_view clip;
  std::string_view bus;
  float volume = 1.0f;  // request x group volume, 0..1; the bus volume is applied by the backend
  float pitch = 1.0f;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Once per group when it is defined, before its first play: a mixer loads
  // the clips here so that playing never touches the disk.
  virtual void PrepareGroup(const SoundGroup& /*group*/) {}
  virtual void Play(const SoundPlay& play) = 0;
  // Also called once per bus when the bus is defined, with its start volume.
  virtual void SetBusVolume(std::string_view bus, float volume) = 0;
};

}  // namespace platform
