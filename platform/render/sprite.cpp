/*
 * Holds sprite definitions by name and fills them from JSON files. LoadFromFile turns each entry
 * into a SpriteDef, collects them in a local list and then passes them to Register, which checks
 * each again and raises the revision that tells caches to look again. EnsureDefaultLoaded runs the
 * standard files through that path once and turns exceptions into log lines. Lookups go through
 * Find, and Resolve replaces a miss with the placeholder, so drawing code gets a definition either
 * way.
 */
#include "platform/render/sprite.h"

#include <cmath>
#include <vector>

#include "platform/core/asset_paths.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/render/json_read.h"

namespace platform {

// The match is exact and case-sensitive, so "rect" fails; on failure out is left untouched.
bool TryParseSpriteShape(std::string_view text, SpriteShape& out) {
  struct Pair {
    std::string_view name;
    SpriteShape shape;
  };
  static constexpr Pair kShapes[] = {{"Rect", SpriteShape::Rect},
                                     {"Circle", SpriteShape::Circle},
                                     {"RoundedRect", SpriteShape::RoundedRect},
                                     {"Triangle", SpriteShape::Triangle},
                                     {"Image", SpriteShape::Image}};
  for (const Pair& p : kShapes) {
    if (p.name == text) {
      out = p.shape;
      return true;
    }
  }
  return false;
}

// The placeholder is kept outside the map, so Count, Contains and Clear do not see it. It measures
// 32 / 100 = 0.32 world units a side.
SpriteRegistry::SpriteRegistry() {
  placeholder_.name = "(missing sprite)";
  placeholder_.shape = SpriteShape::Rect;
  placeholder_.color = Color(1.0f, 0.0f, 1.0f, 1.0f);
  placeholder_.pixelSize = {32.0f, 32.0f};
  placeholder_.pixelsPerUnit = 100.0f;
}

SpriteRegistry& SpriteRegistry::Instance() {
  // Allocated once and not deleted, so code that runs during static destruction can still reach
  // it.
  static auto* registry = new SpriteRegistry();
  return *registry;
}

void SpriteRegistry::Check(const SpriteDef& def) {
  auto finite = [](float v) { return std::isfinite(v); };
  if (def.name.empty()) throw ArgumentException("A sprite needs a name.", "def");
  // The negated comparisons reject NaN as well as zero and negative sizes; infinity passes them,
  // hence the separate finite tests.
  if (!(def.pixelSize.x > 0.0f) || !(def.pixelSize.y > 0.0f) || !finite(def.pixelSize.x) ||
      !finite(def.pixelSize.y))
    throw ArgumentException("Sprite '" + def.name + "': the size must be above zero.", "def");
  if (!(def.pixelsPerUnit > 0.0f) || !finite(def.pixelsPerUnit))
    throw ArgumentException("Sprite '" + def.name + "': pixels per unit must be above zero.", "def");
  if (!finite(def.pivot.x) || !finite(def.pivot.y))
    throw ArgumentException("Sprite '" + def.name + "': the pivot must be finite.", "def");
  if (!(def.cornerRadius >= 0.0f && def.cornerRadius <= 0.5f))
    throw ArgumentException("Sprite '" + def.name + "': the corner radius must be 0 to 0.5.", "def");
  if (def.shape == SpriteShape::Image && def.image.empty())
    throw ArgumentException("Sprite '" + def.name + "': an Image sprite needs an image file.", "def");
}

void SpriteRegistry::Register(SpriteDef def) {
  // Runs before any change, so a definition that throws leaves the map and the revision as they
  // were.
  Check(def);
  warned_.erase(def.name);
  // The name is copied out first because def, with its name, is moved from in the next call.
  std::string key = def.name;
  sprites_.insert_or_assign(std::move(key), std::move(def));
  ++revision_;
}

void SpriteRegistry::LoadFromFile(const std::filesystem::path& path) {
  using json_read::Json;
  const std::string file = path.filename().string();
  const Json root = json_read::ParseFile(path);
  json_read::Reader top(file, "");
  top.Object(root, "the file");
  top.OnlyKeys(root, {"pixelsPerUnit", "sprites"});
  float filePpu = 100.0f;
  if (top.Has(root, "pixelsPerUnit")) filePpu = top.Number(root, "pixelsPerUnit");
  const Json& list = top.Array(root, "sprites");
  const std::filesystem::path folder = path.parent_path();

  std::vector<SpriteDef> defs;
  // Catches repeats within this file only; a name from an earlier file is replaced by Register.
  std::unordered_set<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    // Errors name the entry by its index until its name has been read, then by the name.
    json_read::Reader r = top.At("sprite " + std::to_string(i));
    r.Object(entry, "a sprite");
    SpriteDef def;
    def.name = r.String(entry, "name");
    r = top.At("sprite '" + def.name + "'");
    r.OnlyKeys(entry, {"name", "shape", "color", "size", "pivot", "pixelsPerUnit", "cornerRadius", "image"});
    if (def.name.empty()) r.Fail("the name is empty.");
    if (!names.insert(def.name).second) r.Fail("defined twice.");
    const std::string shape = r.String(entry, "shape");
    if (!TryParseSpriteShape(shape, def.shape))
      r.Fail("unknown shape '" + shape + "' (Rect, Circle, RoundedRect, Triangle or Image).");
    if (r.Has(entry, "color")) def.color = r.ColorValue(entry, "color");
    def.pixelSize = r.Pair(entry, "size");
    if (!(def.pixelSize.x > 0.0f && def.pixelSize.y > 0.0f)) r.Fail("'size' must be above zero.");
    def.pixelsPerUnit = r.Has(entry, "pixelsPerUnit") ? r.Number(entry, "pixelsPerUnit") : filePpu;
    if (!(def.pixelsPerUnit > 0.0f)) r.Fail("'pixelsPerUnit' must be above zero.");
    if (r.Has(entry, "pivot")) def.pivot = r.Pair(entry, "pivot");
    if (r.Has(entry, "cornerRadius")) {
      def.cornerRadius = r.Number(entry, "cornerRadius");
      if (!(def.cornerRadius >= 0.0f && def.cornerRadius <= 0.5f)) r.Fail("'cornerRadius' must be 0 to 0.5.");
    }
    if (def.shape == SpriteShape::Image) {
      const std::filesystem::path image(r.String(entry, "image"));
      // Images stay inside the data folder: no absolute paths, no way up.
      bool escapes = image.empty() || image.is_absolute() || image.has_root_name();
      // Compares whole path components: "images/../coin.png" is refused although it would end up
      // inside, while "a..b.png" passes.
      for (const auto& part : image) escapes = escapes || part == "..";
      if (escapes) r.Fail("'image' must be a relative path inside the assets folder.");
      def.image = (folder / image).lexically_normal().string();
    } else if (r.Has(entry, "image")) {
      r.Fail("'image' is only for the Image shape.");
    }
    defs.push_back(std::move(def));
  }
  for (SpriteDef& def : defs) Register(std::move(def));
}

bool SpriteRegistry::EnsureDefaultLoaded() {
  if (defaultTried_) return defaultLoaded_;
  // Set before loading, so a failure is not retried on later calls; they return the stored result
  // until Clear resets it.
  defaultTried_ = true;
  try {
    LoadFromFile(AssetPath("sprites.json"));
    defaultLoaded_ = true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Sprites not loaded: ") + e.what());
  }
  // Each area of the game keeps its own file in sprites/, loaded in name order.
  for (const auto& file : json_read::JsonFilesIn(AssetPath("sprites"))) {
    try {
      LoadFromFile(file);
    } catch (const std::exception& e) {
      // One bad area file makes the result false, but the remaining files are still loaded.
      defaultLoaded_ = false;
      Log::Error(std::string("Sprites of '") + file.string() + "' not loaded: " + e.what());
    }
  }
  return defaultLoaded_;
}

const SpriteDef* SpriteRegistry::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return &it->second;
  if (warned_.find(name) == warned_.end()) {
    // Remembering the name keeps a sprite drawn every frame from logging every frame; Register and
    // Clear forget it again.
    warned_.emplace(name);
    Log::Warning("Sprite '" + std::string(name) + "' is not defined; it draws as a magenta placeholder.");
  }
  return nullptr;
}

const SpriteDef& SpriteRegistry::Resolve(std::string_view name) const {
  const SpriteDef* def = Find(name);
  return def ? *def : placeholder_;
}

bool SpriteRegistry::Contains(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

// Pointers and references from Find or Resolve to map entries dangle after this. Raising the
// revision makes caches that compare it look up again, and resetting the flags lets
// EnsureDefaultLoaded read the files once more.
void SpriteRegistry::Clear() {
  sprites_.clear();
  warned_.clear();
  ++revision_;
  defaultTried_ = false;
  defaultLoaded_ = false;
}

}  // namespace platform
