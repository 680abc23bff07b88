#pragma once
// Sprites: named drawable shapes or images, defined in data (assets/sprites.json)
// and looked up by name. SpriteRegistry::Instance() is the registry the
// renderers draw from.
//
// A sprite's natural size is its pixel size divided by its pixels per unit;
// the pivot (0..1 in each axis, (0.5, 0.5) the centre) is the point that sits
// on the transform's position and that mirroring and rotation turn about.
//
// sprites.json:
//   { "pixelsPerUnit": 100,                      (optional file default)
//     "sprites": [ { "name": "coin", "shape": "Circle", "color": "#FFD23F",
//                    "size": [32, 32],             (pixels)
//                    "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
//                    "cornerRadius": 0.25,         (RoundedRect, of the shorter side)
//                    "image": "images/coin.png" }  (Image, relative to the file) ] }

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/math.h"

namespace platform {

// What a sprite draws: a generated shape in its colour, or an image file.
enum class SpriteShape { Rect, Circle, RoundedRect, Triangle, Image };

// Parses "Rect", "Circle", ...; false for anything else.
bool TryParseSpriteShape(std::string_view text, SpriteShape& out);

// One sprite: shape, colour, pixel size, pixels per unit, pivot.
struct SpriteDef {
  std::string name;
  SpriteShape shape = SpriteShape::Rect;
  Color color = Color::White();
  std::string image;  // Image: resolved file path
  Vector2 pixelSize{100.0f, 100.0f};
  float pixelsPerUnit = 100.0f;
  Vector2 pivot{0.5f, 0.5f};
  float cornerRadius = 0.25f;

  // Natural size in world units.
  Vector2 Size() const { return pixelSize / pixelsPerUnit; }
};

// Sprites by name. Definitions keep their address until replaced or cleared;
// Revision() tells a cache when to look again.
class SpriteRegistry {
 public:
  SpriteRegistry();

  // The registry renderers draw from; lives for the process.
  static SpriteRegistry& Instance();

  // Reads every definition of the file, checks them all, then registers them
  // (a name already known is replaced). A malformed file throws
  // FormatException and registers nothing.
  void LoadFromFile(const std::filesystem::path& path);
  // Loads assets/sprites.json the first time it is called; a failure is
  // logged as an error and the sprites draw as placeholders. False on failure.
  bool EnsureDefaultLoaded();

  // Adds or replaces a definition. Throws ArgumentException for an empty name
  // or a size, pixels per unit or pivot that cannot be drawn.
  void Register(SpriteDef def);

  // The definition, or null after logging one warning per unknown name.
  const SpriteDef* Find(std::string_view name) const;
  // Find, falling back to the magenta placeholder for unknown names.
  const SpriteDef& Resolve(std::string_view name) const;
  bool Contains(std::string_view name) const;
  const SpriteDef& Placeholder() const { return placeholder_; }

  size_t Count() const { return sprites_.size(); }
  // Changes whenever a definition is added, replaced or cleared.
  uint64_t Revision() const { return revision_; }
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  static void Check(const SpriteDef& def);

  std::unordered_map<std::string, SpriteDef, Hash, std::equal_to<>> sprites_;
  mutable std::unordered_set<std::string, Hash, std::equal_to<>> warned_;
  SpriteDef placeholder_;
  uint64_t revision_ = 1;
  bool defaultTried_ = false;
  bool defaultLoaded_ = false;
};

}  // namespace platform
