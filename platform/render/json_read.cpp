/*
 * Reads JSON files and pulls typed values out of them, turning each problem into a FormatException
 * that says where it occurred. ParseFile supplies the document; a Reader then carries the file
 * name and a location text, and its accessors check presence and type before returning a value.
 * They all report through Reader::Fail, which throws, so code after a failed check does not run.
 */
#include "platform/render/json_read.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/errors.h"

namespace platform::json_read {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// A folder that is missing or cannot be opened gives an empty list, since the error code overload
// yields an end iterator instead of throwing. Sorting is needed because directory order is
// unspecified and callers may depend on load order.
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

Json ParseFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string name = path.filename().string();
  if (!in) throw FormatException(name + ": cannot open '" + path.string() + "'.");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    throw FormatException(name + ": not valid JSON (" + e.what() + ").");
  }
}

// Joins file, location and problem, as in "animators.json: controller 'EnemyBody': 'states' is
// empty."; the location is left out when blank.
void Reader::Fail(std::string_view what) const {
  std::string message = file_ + ": ";
  if (!where_.empty()) message += where_ + ": ";
  message += what;
  throw FormatException(message);
}

// Turns a misspelled optional key into an error, where it would otherwise be ignored and its
// default used. Values are not looked at.
void Reader::OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed) const {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (std::string_view k : allowed) known = known || it.key() == k;
    if (!known) Fail("unknown key '" + it.key() + "'.");
  }
}

// Hands back the same reference it was given, so a check can wrap an expression in place.
const Json& Reader::Object(const Json& value, std::string_view what) const {
  if (!value.is_object()) Fail(std::string(what) + " must be an object.");
  return value;
}

// The result refers into the parent, which must outlive it.
const Json& Reader::Array(const Json& parent, std::string_view key) const {
  if (!parent.contains(key)) Fail("'" + std::string(key) + "' is missing.");
  const Json& v = parent.at(std::string(key));
  if (!v.is_array()) Fail("'" + std::string(key) + "' must be an array.");
  return v;
}

std::string Reader::String(const Json& parent, std::string_view key) const {
  if (!parent.contains(key)) Fail("'" + std::string(key) + "' is missing.");
  const Json& v = parent.at(std::string(key));
  if (!v.is_string()) Fail("'" + std::string(key) + "' must be a string.");
  return v.get<std::string>();
}

float Reader::Number(const Json& parent, std::string_view key) const {
  if (!parent.contains(key)) Fail("'" + std::string(key) + "' is missing.");
  const Json& v = parent.at(std::string(key));
  if (!v.is_number()) Fail("'" + std::string(key) + "' must be a number.");
  const double d = v.get<double>();
  if (!std::isfinite(d)) Fail("'" + std::string(key) + "' must be finite.");
  return static_cast<float>(d);
}

bool Reader::Bool(const Json& parent, std::string_view key) const {
  if (!parent.contains(key)) Fail("'" + std::string(key) + "' is missing.");
  const Json& v = parent.at(std::string(key));
  if (!v.is_boolean()) Fail("'" + std::string(key) + "' must be true or false.");
  return v.get<bool>();
}

Vector2 Reader::Pair(const Json& parent, std::string_view key) const {
  if (!parent.contains(key)) Fail("'" + std::string(key) + "' is missing.");
  const Json& v = parent.at(std::string(key));
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    Fail("'" + std::string(key) + "' must be an array of two numbers.");
  const double x = v[0].get<double>(), y = v[1].get<double>();
  if (!std::isfinite(x) || !std::isfinite(y)) Fail("'" + std::string(key) + "' must be finite.");
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Accepts a hex string or an array of 3 or 4 numbers; alpha stays 1 when it is not given.
Color Reader::ColorValue(const Json& parent, std::string_view key) const {
  if (!parent.contains(key)) Fail("'" + std::string(key) + "' is missing.");
  const Json& v = parent.at(std::string(key));
  const std::string bad = "'" + std::string(key) + "' must be \"#RRGGBB\", \"#RRGGBBAA\" or 3 to 4 numbers from 0 to 1.";
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // Fixes the length first, so the loop below can read digits in pairs without running past the
    // end.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(bad);
    float channel[4] = {1, 1, 1, 1};
    // Takes two digits per channel: in "#FF8000" the pair 80 at index 3 gives 8 * 16 + 0 = 128,
    // and 128 / 255 is about 0.502 for green.
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
      const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) Fail(bad);
      channel[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) Fail(bad);
      const double d = v[i].get<double>();
      // Out-of-range numbers are refused rather than clamped, and the negated form catches NaN as
      // well.
      if (!(d >= 0.0 && d <= 1.0)) Fail(bad);
      channel[i] = static_cast<float>(d);
    }
    return {channel[0], channel[1], channel[2], channel[3]};
  }
  // Reached by any other JSON type and by arrays of the wrong length.
  Fail(bad);
}

}  // namespace platform::json_read
