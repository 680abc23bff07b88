#pragma once
// Designer-tuned numbers, read from JSON files under assets/tuning/.
//
// Tuning::Get("enemies.json") returns the parsed file (cached for the run). A
// missing or malformed file is logged once and reads as an empty object, so
// every lookup falls back to the default the code passes; a value of the wrong
// type is logged and falls back too.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/render/particle_system.h"

namespace Halvorn {

class Tuning {
 public:
  static const nlohmann::json& Get(std::string_view file);

  // `path` is a JSON pointer such as "/enemy/mass".
  static float Number(std::string_view file, std::string_view path, float fallback);
  static int Integer(std::string_view file, std::string_view path, int fallback);
  static bool Flag(std::string_view file, std::string_view path, bool fallback);
  static std::string Text(std::string_view file, std::string_view path, std::string_view fallback);
  // [x, y] arrays.
  static platform::Vector2 Vector(std::string_view file, std::string_view path, platform::Vector2 fallback);
  static platform::Vector3 Vector3(std::string_view file, std::string_view path, platform::Vector3 fallback);
  // [r, g, b] or [r, g, b, a], 0..1.
  static platform::Color Colour(std::string_view file, std::string_view path, platform::Color fallback);

  // A length, mass, time or rate that must be above zero: anything else is
  // logged and the fallback is used.
  static float Positive(std::string_view file, std::string_view path, float fallback);
  // A one-shot burst of particles (no rate, no loop, played by its owner):
  // duration, burstCount, startLifetime, startSpeedMin/Max, startSize,
  // startColor, gravityModifier and spreadAngle under `path`, each falling
  // back to `defaults`; duration, lifetime and size must be above zero.
  static platform::ParticleSettings Burst(std::string_view file, std::string_view path,
                                          platform::ParticleSettings defaults);

  // Forgets cached files (tests that write their own tuning).
  static void Reset();
};

}  // namespace Halvorn
