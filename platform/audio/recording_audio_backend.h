#pragma once
// RecordingAudioBackend: the headless host's audio device. It plays nothing
// and remembers what it was asked: every play (with the volume its bus had at
// that moment), every bus volume change, and every group prepared. Past the
// record limit plays and bus changes are only counted, so that a long run
// neither grows without end nor allocates per sound.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace platform {

class RecordingAudioBackend : public AudioBackend {
 public:
  struct PlayRecord {
    std::string group;
    std::string clip;
    std::string bus;
    float volume = 1.0f;
    float pitch = 1.0f;
    float busVolume = 1.0f;  // the bus's volume when it was played
  };
  struct BusRecord {
    std::string bus;
    float volume = 1.0f;
  };

  void PrepareGroup(const SoundGroup& group) override { prepared_.push_back(group.name); }
  void Play(const SoundPlay& play) override;
  void SetBusVolume(std::string_view bus, float volume) override;

  const std::vector<PlayRecord>& Plays() const { return plays_; }
  const std::vector<BusRecord>& BusChanges() const { return busChanges_; }
  const std::vector<std::string>& Prepared() const { return prepared_; }
  // How often the group was played (counted past the record limit too).
  int PlayCount(std::string_view group) const;
  int TotalPlays() const { return totalPlays_; }
  // Plays and bus changes kept in the logs above; unlimited by default.
  void SetRecordLimit(size_t limit) { limit_ = limit; }
  // The last volume set on the bus, or nothing if it never was.
  std::optional<float> BusVolume(std::string_view bus) const;
  // Forgets plays and bus changes; the current bus volumes are kept.
  void Clear();

 private:
  std::vector<PlayRecord> plays_;
  std::vector<BusRecord> busChanges_;
  std::vector<BusRecord> busVolumes_;
  std::vector<std::string> prepared_;
  std::vector<std::pair<std::string, int>> counts_;  // per group, in first-play order
  int totalPlays_ = 0;
  size_t limit_ = static_cast<size_t>(-1);
};

}  // namespace platform
