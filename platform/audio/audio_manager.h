#pragma once
// AudioSystem: sound groups by name and buses with a volume, played through a
// backend. AudioManager: the static facade game code calls.
//
// The host creates one AudioSystem and keeps it for the run; while it lives it
// is the one the facade reaches (a newer one shadows an older one until it
// goes). Without one, the facade does nothing and logs that once.
//
// Buses "FX" and "UI" always exist. Groups come from data (sounds.json): each
// names its variations and its bus. A play picks a variation uniformly with
// the system's own random sequence, so sounds never shift the gameplay's
// random numbers. Playing and setting volumes allocate nothing once warm.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/audio_backend.h"
#include "platform/core/random.h"

namespace platform {

class AudioSystem {
 public:
  static constexpr const char* FX_BUS = "FX";
  static constexpr const char* UI_BUS = "UI";

  // The backend must outlive the system.
  explicit AudioSystem(AudioBackend& backend, uint64_t seed = 1);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The installed system, or null.
  static AudioSystem* Current();

  // Defines a bus (or sets the start volume of an existing one). False, with
  // a logged error, for an empty name or a volume outside 0..1.
  bool AddBus(std::string_view name, float volume = 1.0f);
  // Defines a group. False, with a logged error, for an empty or taken name,
  // no variations, an empty variation, an unknown bus, a volume outside 0..1
  // or a pitch that is not positive; nothing is added then.
  bool AddGroup(SoundGroup group);

  // Reads a sound file: {"buses": [{"name", "volume"}], "groups": [{"name",
  // "bus", "variations": [...], "volume", "pitch"}]}. A file that cannot be
  // read or parsed adds nothing and returns false; a bad entry is logged and
  // skipped, the rest are added.
  bool LoadFile(const std::filesystem::path& file);
  bool LoadJson(std::string_view text, std::string_view origin = "sound data");

  // Plays the group once at `volume` (clamped to 0..1). An unknown or empty
  // group name is logged once per name and plays nothing.
  void Play(std::string_view group, float volume = 1.0f);
  // Clamped to 0..1; a value outside that range is logged. An unknown bus is
  // logged once per name and changes nothing.
  void SetBusVolume(std::string_view bus, float volume);
  // The bus's volume, or nothing for an unknown bus.
  std::optional<float> BusVolume(std::string_view bus) const;

  const SoundGroup* FindGroup(std::string_view name) const;
  size_t GroupCount() const { return groups_.size(); }

 private:
  // Logs `text` the first time `name` is reported in `seen`.
  static void WarnOnce(std::set<std::string, std::less<>>& seen, std::string_view name, const std::string& text);

  AudioBackend& backend_;
  RandomState random_;
  std::map<std::string, SoundGroup, std::less<>> groups_;
  std::map<std::string, float, std::less<>> buses_;
  std::set<std::string, std::less<>> unknownGroups_;
  std::set<std::string, std::less<>> unknownBuses_;
  AudioSystem* previous_ = nullptr;
};

// The game's way to the installed AudioSystem.
class AudioManager {
 public:
  static void Play(std::string_view group, float volume = 1.0f);
  static void SetBusVolume(std::string_view bus, float volume);
  // Nothing for an unknown bus or without an audio system.
  static std::optional<float> BusVolume(std::string_view bus);
};

}  // namespace platform
