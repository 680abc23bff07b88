/*
 * Checks sound definitions from code or JSON, keeps them in maps by name, and turns a play request
 * into one backend call with a chosen clip and a combined volume. LoadFile hands its text to
 * LoadJson, which checks the shape of the entries and leaves their values to AddBus and AddGroup.
 * A bus has to be defined before a group that names it. The static facade finds its target through
 * g_current, the head of a chain of living systems linked by previous_.
 */
#include "platform/audio/audio_manager.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

namespace platform {
namespace {
AudioSystem* g_current = nullptr;

bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }  // false for NaN

float ClampUnit(float v) {
  // NaN fails both comparisons below and would come out unchanged, so it is turned into silence
  // first.
  if (std::isnan(v)) return 0.0f;
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void WarnMissingSystem() {
  // Once per run: a host without audio (a bare test) would otherwise log every shot.
  static bool warned = false;
  // The flag is shared by the facade's Play and SetBusVolume, so whichever is called first uses up
  // the one warning.
  if (warned) return;
  warned = true;
  Log::Warning("No audio system is installed; sounds are not played.");
}
}  // namespace

// The two built-in buses go through AddBus, which already calls the backend, so the backend must
// be fully constructed by now.
AudioSystem::AudioSystem(AudioBackend& backend, uint64_t seed) : backend_(backend), random_(seed) {
  previous_ = g_current;
  g_current = this;
  AddBus(FX_BUS);
  AddBus(UI_BUS);
}

AudioSystem::~AudioSystem() {
  // Usually the newest; otherwise unlink it from the chain of shadowed ones.
  if (g_current == this) {
    g_current = previous_;
    return;
  }
  // With A, B and C created in that order, destroying B finds C, whose previous_ is B, and points
  // it at A. Destroying C later then makes A current instead of a dead system.
  for (AudioSystem* s = g_current; s; s = s->previous_) {
    if (s->previous_ == this) {
      s->previous_ = previous_;
      return;
    }
  }
}

AudioSystem* AudioSystem::Current() { return g_current; }

bool AudioSystem::AddBus(std::string_view name, float volume) {
  if (name.empty()) {
    Log::Error("Audio: a bus needs a name.");
    return false;
  }
  if (!InUnitRange(volume)) {
    Log::Error("Audio: bus '" + std::string(name) + "' has a volume outside 0..1.");
    return false;
  }
  // Redefining a bus replaces its current volume, so a data file that lists "FX" at 0.5 overrides
  // the 1.0 set by the constructor.
  buses_.insert_or_assign(std::string(name), volume);
  backend_.SetBusVolume(name, volume);
  return true;
}

bool AudioSystem::AddGroup(SoundGroup group) {
  const std::string what = "Audio: sound group '" + group.name + "' ";
  const char* problem = nullptr;
  if (group.name.empty()) {
    problem = "needs a name";
  } else if (groups_.count(group.name)) {
    problem = "is defined twice";
  } else if (group.variations.empty()) {
    problem = "has no variations";
  } else if (!buses_.count(group.bus)) {
    problem = "names an unknown bus";
  } else if (!InUnitRange(group.volume)) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // infinity passes it and needs its own test.
    problem = "has a volume outside 0..1";
  } else if (!(group.pitch > 0.0f) || std::isinf(group.pitch)) {
    problem = "has a pitch that is not positive";
  } else {
    for (const std::string& v : group.variations)
      if (v.empty()) problem = "has an empty variation";
  }
  if (problem) {
    Log::Error(what + problem + "; ignored.");
    return false;
  }
  // The key is copied from group.name before the group is moved into the map. From here on use
  // it->second, since group has been moved from.
  auto [it, added] = groups_.emplace(group.name, std::move(group));
  backend_.PrepareGroup(it->second);
  return added;
}

bool AudioSystem::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Audio: sound file '" + file.string() + "' cannot be read.");
    return false;
  }
  // An empty file gives empty text, which does not parse, so LoadJson reports it and returns
  // false.
  std::ostringstream text;
  text << in.rdbuf();
  return LoadJson(text.str(), file.string());
}

bool AudioSystem::LoadJson(std::string_view text, std::string_view origin) {
  using nlohmann::json;
  const std::string where(origin);
  // The false argument turns parse exceptions off; malformed text comes back as a discarded value
  // instead.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Audio: '" + where + "' is not a JSON object; no sounds loaded from it.");
    return false;
  }
  // A missing field yields the fallback, while a field of the wrong type yields nothing, which
  // makes the caller reject the entry.
  auto number = [](const json& entry, const char* field, float fallback) -> std::optional<float> {
    auto it = entry.find(field);
    if (it == entry.end()) return fallback;
    if (!it->is_number()) return std::nullopt;
    return it->get<float>();
  };
  // Buses are read before groups, so a group can name a bus defined in the same file, wherever the
  // two lists stand in it.
  if (auto buses = doc.find("buses"); buses != doc.end()) {
    if (!buses->is_array()) {
      Log::Error("Audio: 'buses' in '" + where + "' is not a list; ignored.");
    } else {
      for (const json& entry : *buses) {
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        std::optional<float> volume = entry.is_object() ? number(entry, "volume", 1.0f) : std::nullopt;
        if (!entry.is_object() || name == entry.end() || !name->is_string() || !volume) {
          Log::Error("Audio: a bus in '" + where + "' is not {\"name\": text, \"volume\": number}; ignored.");
          continue;
        }
        AddBus(name->get<std::string>(), *volume);
      }
    }
  }
  if (auto groups = doc.find("groups"); groups != doc.end()) {
    if (!groups->is_array()) {
      Log::Error("Audio: 'groups' in '" + where + "' is not a list; ignored.");
      return true;
    }
    for (const json& entry : *groups) {
      SoundGroup group;
      bool ok = entry.is_object();
      if (ok) {
        auto name = entry.find("name");
        auto bus = entry.find("bus");
        auto variations = entry.find("variations");
        std::optional<float> volume = number(entry, "volume", 1.0f);
        std::optional<float> pitch = number(entry, "pitch", 1.0f);
        ok = name != entry.end() && name->is_string() && (bus == entry.end() || bus->is_string()) &&
             variations != entry.end() && variations->is_array() && volume && pitch;
        if (ok) {
          group.name = name->get<std::string>();
          if (bus != entry.end()) group.bus = bus->get<std::string>();
          group.volume = *volume;
          group.pitch = *pitch;
          for (const json& v : *variations) {
            if (!v.is_string()) {
              // One variation that is not text drops the whole group; the partly filled record is
              // never added.
              ok = false;
              break;
            }
            group.variations.push_back(v.get<std::string>());
          }
        }
      }
      if (!ok) {
        Log::Error("Audio: a sound group in '" + where +
                   "' is not {\"name\", \"bus\", \"variations\": [texts], \"volume\", \"pitch\"}; ignored.");
        continue;
      }
      // The result is not needed: AddGroup logs its own refusal, and a refused group does not
      // change the true returned for a file that parsed.
      AddGroup(std::move(group));
    }
  }
  return true;
}

void AudioSystem::WarnOnce(std::set<std::string, std::less<>>& seen, std::string_view name,
                           const std::string& text) {
  if (seen.find(name) != seen.end()) return;
  seen.emplace(name);
  Log::Warning(text);
}

void AudioSystem::Play(std::string_view group, float volume) {
  auto it = groups_.find(group);
  if (it == groups_.end()) {
    // Testing here as well as in WarnOnce avoids building the message again for a name already
    // reported.
    if (unknownGroups_.find(group) == unknownGroups_.end())
      WarnOnce(unknownGroups_, group, "Audio: no sound group '" + std::string(group) + "'; nothing played.");
    return;
  }
  const SoundGroup& g = it->second;
  if (!InUnitRange(volume)) {
    Log::Warning("Audio: volume for '" + g.name + "' is outside 0..1; clamped.");
    volume = ClampUnit(volume);
  }
  const size_t n = g.variations.size();
  // A group with a single variation draws no random number, so playing it leaves the sequence
  // where it was.
  const size_t pick = n > 1 ? static_cast<size_t>(random_.Range(0, static_cast<int>(n))) : 0;
  // A request at 0.5 for a group at 0.8 is sent as 0.4, without the bus volume. The views point
  // into the stored group.
  backend_.Play({.group = g.name, .clip = g.variations[pick], .bus = g.bus, .volume = volume * g.volume,
                 .pitch = g.pitch});
}

void AudioSystem::SetBusVolume(std::string_view bus, float volume) {
  auto it = buses_.find(bus);
  if (it == buses_.end()) {
    if (unknownBuses_.find(bus) == unknownBuses_.end())
      WarnOnce(unknownBuses_, bus, "Audio: no bus '" + std::string(bus) + "'; volume not set.");
    return;
  }
  if (!InUnitRange(volume)) {
    Log::Warning("Audio: volume for bus '" + it->first + "' is outside 0..1; clamped.");
    volume = ClampUnit(volume);
  }
  // The clamped value is stored and sent on, so BusVolume agrees with what the backend was told: a
  // request of 1.3 reads back as 1.0.
  it->second = volume;
  backend_.SetBusVolume(it->first, volume);
}

std::optional<float> AudioSystem::BusVolume(std::string_view bus) const {
  auto it = buses_.find(bus);
  if (it == buses_.end()) return std::nullopt;
  return it->second;
}

const SoundGroup* AudioSystem::FindGroup(std::string_view name) const {
  auto it = groups_.find(name);
  return it == groups_.end() ? nullptr : &it->second;
}

void AudioManager::Play(std::string_view group, float volume) {
  if (AudioSystem* s = AudioSystem::Current()) {
    s->Play(group, volume);
  } else {
    WarnMissingSystem();
  }
}

void AudioManager::SetBusVolume(std::string_view bus, float volume) {
  if (AudioSystem* s = AudioSystem::Current()) {
    s->SetBusVolume(bus, volume);
  } else {
    WarnMissingSystem();
  }
}

std::optional<float> AudioManager::BusVolume(std::string_view bus) {
  AudioSystem* s = AudioSystem::Current();
  // Unlike the other two facade calls, a missing system is not logged here; the empty result tells
  // the caller.
  return s ? s->BusVolume(bus) : std::nullopt;
}

}  // namespace platform
