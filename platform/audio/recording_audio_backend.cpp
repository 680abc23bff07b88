/*
 * Keeps a log of plays and bus changes in memory, next to running counts and a table of current
 * bus volumes. Play reads that table to stamp its record, so a volume has to be set before the
 * play it should show up in.
 */
#include "platform/audio/recording_audio_backend.h"

#include <algorithm>

namespace platform {

void RecordingAudioBackend::Play(const SoundPlay& play) {
  ++totalPlays_;
  auto count = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == play.group; });
  if (count != counts_.end()) {
    ++count->second;
  } else {
    counts_.emplace_back(std::string(play.group), 1);
  }
  // Counting comes before this test: with a limit of 2, three plays leave two records but a total
  // of 3.
  if (plays_.size() >= limit_) return;
  plays_.push_back({.group = std::string(play.group),
                    .clip = std::string(play.clip),
                    .bus = std::string(play.bus),
                    .volume = play.volume,
                    .pitch = play.pitch,
                    .busVolume = BusVolume(play.bus).value_or(1.0f)});
}

void RecordingAudioBackend::SetBusVolume(std::string_view bus, float volume) {
  if (busChanges_.size() < limit_) busChanges_.push_back({std::string(bus), volume});
  // Updated even when the log is full, because later plays and BusVolume read it.
  for (BusRecord& b : busVolumes_) {
    if (b.bus == bus) {
      b.volume = volume;
      return;
    }
  }
  busVolumes_.push_back({std::string(bus), volume});
}

int RecordingAudioBackend::PlayCount(std::string_view group) const {
  for (const auto& [name, n] : counts_)
    if (name == group) return n;
  return 0;
}

std::optional<float> RecordingAudioBackend::BusVolume(std::string_view bus) const {
  for (const BusRecord& b : busVolumes_)
    if (b.bus == bus) return b.volume;
  return std::nullopt;
}

// The prepared group names and the record limit also survive.
void RecordingAudioBackend::Clear() {
  plays_.clear();
  busChanges_.clear();
  counts_.clear();
  totalPlays_ = 0;
}

}  // namespace platform
