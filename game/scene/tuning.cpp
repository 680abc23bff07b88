/*
 * Reads tuning values from JSON files and falls back to the caller's default when a value cannot
 * be used. Each typed getter goes through Find, which resolves a JSON pointer inside the parsed
 * file that Get keeps in one shared cache. A missing path falls back silently, while a value of
 * the wrong type also logs a warning. Positive and Burst are built on the simpler getters. Reset
 * empties the cache, so the next lookup reads the file again.
 */
#include "game/scene/tuning.h"

#include <cmath>
#include <fstream>
#include <map>

#include "platform/core/asset_paths.h"
#include "platform/core/log.h"

namespace Halvorn {
namespace {
// Created on first use, so it is ready whenever the first lookup comes. `std::less<>` lets `find`
// compare a string_view without building a string, and map entries do not move when others are
// added, so references returned by Get survive later loads until Reset.
std::map<std::string, nlohmann::json, std::less<>>& Cache() {
  static std::map<std::string, nlohmann::json, std::less<>> cache;
  return cache;
}

// Returns a pointer into the cached file, or null when the path does not exist. The pointer must
// not be kept across Reset.
const nlohmann::json* Find(std::string_view file, std::string_view path) {
  const nlohmann::json& root = Tuning::Get(file);
  try {
    // Throws when the text is not a valid JSON pointer, for example "enemy/mass" without the
    // leading slash. The catch turns that into a logged error and the fallback.
    nlohmann::json::json_pointer pointer{std::string(path)};
    if (!root.contains(pointer)) return nullptr;
    return &root.at(pointer);
  } catch (const nlohmann::json::exception& e) {
    platform::Log::Error("Tuning " + std::string(file) + ": bad path '" + std::string(path) + "': " + e.what());
    return nullptr;
  }
}

void WrongType(std::string_view file, std::string_view path, const char* expected) {
  platform::Log::Warning("Tuning " + std::string(file) + std::string(path) + " is not " + expected +
                         "; the default is used.");
}
}  // namespace

const nlohmann::json& Tuning::Get(std::string_view file) {
  auto& cache = Cache();
  auto it = cache.find(file);
  if (it != cache.end()) return it->second;
  // Starts as an empty object, which is also what gets cached for a missing file. The next lookup
  // then finds an entry and neither opens the file nor logs again.
  nlohmann::json parsed = nlohmann::json::object();
  const auto path = platform::AssetPath("tuning/" + std::string(file));
  std::ifstream in(path);
  if (!in) {
    platform::Log::Error("Tuning file '" + path.string() + "' is missing; defaults are used.");
  } else {
    try {
      // The `true` lets the parser throw on malformed text, which the catch below needs; the last
      // argument allows comments in the tuning files.
      parsed = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
      if (!parsed.is_object()) throw std::runtime_error("the top level is not an object");
    } catch (const std::exception& e) {
      platform::Log::Error("Tuning file '" + path.string() + "' cannot be read (" + e.what() + "); defaults are used.");
      // Needed when the text parsed but was, say, an array: `parsed` already holds it and must be
      // emptied before it is cached.
      parsed = nlohmann::json::object();
    }
  }
  return cache.emplace(std::string(file), std::move(parsed)).first->second;
}

float Tuning::Number(std::string_view file, std::string_view path, float fallback) {
  const nlohmann::json* v = Find(file, path);
  if (!v) return fallback;
  // Whole numbers pass as well, so 3 and 3.0 are both accepted here.
  if (!v->is_number()) {
    WrongType(file, path, "a number");
    return fallback;
  }
  return v->get<float>();
}

int Tuning::Integer(std::string_view file, std::string_view path, int fallback) {
  const nlohmann::json* v = Find(file, path);
  if (!v) return fallback;
  // Stricter than Number: 3.0 is stored as a floating-point value, so it is refused and the
  // fallback is used.
  if (!v->is_number_integer()) {
    WrongType(file, path, "an integer");
    return fallback;
  }
  return v->get<int>();
}

bool Tuning::Flag(std::string_view file, std::string_view path, bool fallback) {
  const nlohmann::json* v = Find(file, path);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    WrongType(file, path, "true or false");
    return fallback;
  }
  return v->get<bool>();
}

std::string Tuning::Text(std::string_view file, std::string_view path, std::string_view fallback) {
  const nlohmann::json* v = Find(file, path);
  if (!v) return std::string(fallback);
  if (!v->is_string()) {
    WrongType(file, path, "a text");
    return std::string(fallback);
  }
  return v->get<std::string>();
}

platform::Vector2 Tuning::Vector(std::string_view file, std::string_view path, platform::Vector2 fallback) {
  const nlohmann::json* v = Find(file, path);
  if (!v) return fallback;
  // The type and size tests come first, so the elements are indexed only when both exist. An array
  // of three numbers is refused, not cut short.
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
    WrongType(file, path, "[x, y]");
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

platform::Vector3 Tuning::Vector3(std::string_view file, std::string_view path, platform::Vector3 fallback) {
  const nlohmann::json* v = Find(file, path);
  if (!v) return fallback;
  if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
    WrongType(file, path, "[x, y, z]");
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

platform::Color Tuning::Colour(std::string_view file, std::string_view path, platform::Color fallback) {
  const nlohmann::json* v = Find(file, path);
  if (!v) return fallback;
  // The length is tested before the elements, so `all_of` runs only on arrays of three or four
  // entries.
  const bool ok = v->is_array() && (v->size() == 3 || v->size() == 4) &&
                  std::all_of(v->begin(), v->end(), [](const nlohmann::json& c) { return c.is_number(); });
  if (!ok) {
    WrongType(file, path, "[r, g, b(, a)]");
    return fallback;
  }
  // Three entries mean an opaque colour: [1, 0.5, 0] gets alpha 1.
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
          v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
}

float Tuning::Positive(std::string_view file, std::string_view path, float fallback) {
  const float v = Number(file, path, fallback);
  // The comparison is false for zero, negatives and NaN, and `isfinite` refuses infinity. The
  // fallback passes through the same test but is returned unchanged if it fails, so callers must
  // pass a default above zero.
  if (v > 0.0f && std::isfinite(v)) return v;
  platform::Log::Warning("Tuning " + std::string(file) + std::string(path) + " must be above zero; " +
                         std::to_string(fallback) + " is used.");
  return fallback;
}

platform::ParticleSettings Tuning::Burst(std::string_view file, std::string_view path,
                                         platform::ParticleSettings d) {
  // A string, so that the keys can be appended: "/muzzleFlash" gives "/muzzleFlash/duration".
  const std::string base(path);
  // These three are set whatever the defaults say and are not read from the file, so tuning cannot
  // turn a burst into a looping or self-starting effect. Fields not touched here keep the value
  // the caller passed in `d`.
  d.looping = false;
  d.playOnAwake = false;
  d.rateOverTime = 0.0f;
  d.duration = Positive(file, base + "/duration", d.duration);
  d.burstCount = Integer(file, base + "/burstCount", d.burstCount);
  d.startLifetime = Positive(file, base + "/startLifetime", d.startLifetime);
  d.startSpeedMin = Number(file, base + "/startSpeedMin", d.startSpeedMin);
  d.startSpeedMax = Number(file, base + "/startSpeedMax", d.startSpeedMax);
  d.startSize = Positive(file, base + "/startSize", d.startSize);
  d.startColor = Colour(file, base + "/startColor", d.startColor);
  d.gravityModifier = Number(file, base + "/gravityModifier", d.gravityModifier);
  d.spreadAngle = Number(file, base + "/spreadAngle", d.spreadAngle);
  return d;
}

// Ends the life of every reference earlier returned by Get; the values from the typed getters are
// copies and stay valid.
void Tuning::Reset() { Cache().clear(); }

}  // namespace Halvorn
