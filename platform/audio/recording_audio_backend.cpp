#include "platform/audio/recording_audio_backend.h"

namespace platform {

void RecordingAudioBackend::Play(const SoundPlay& play) {
  plays_.push_back({.group = std::string(play.group),
                    .clip = std::string(play.clip),
                    .bus = std::string(play.bus),
                    .volume = play.volume,
                    .pitch = play.pitch,
                    .busVolume = BusVolume(play.bus).value_or(1.0f)});
}

void RecordingAudioBackend::SetBusVolume(std::string_view bus, float volume) {
  busChanges_.push_back({std::string(bus), volume});
  for (BusRecord& b : busVolumes_) {
    if (b.bus == bus) {
      b.volume = volume;
      return;
    }
  }
  busVolumes_.push_back({std::string(bus), volume});
}

int RecordingAudioBackend::PlayCount(std::string_view group) const {
  int n = 0;
  for (const PlayRecord& p : plays_)
    if (p.group == group) ++n;
  return n;
}

std::optional<float> RecordingAudioBackend::BusVolume(std::string_view bus) const {
  for (const BusRecord& b : busVolumes_)
    if (b.bus == bus) return b.volume;
  return std::nullopt;
}

void RecordingAudioBackend::Clear() {
  plays_.clear();
  busChanges_.clear();
}

}  // namespace platform
