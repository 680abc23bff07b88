#pragma once
// Internal to platform/render: strict readers for the JSON data files.
// Every failure throws FormatException naming the file and the place, so a
// broken asset reads like "sprites.json: sprite 'coin': 'size' must be ...".

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace platform::json_read {

using Json = nlohmann::json;

// Parses the whole file; a missing file or bad JSON throws.
Json ParseFile(const std::filesystem::path& path);

// The *.json files directly in `folder`, by name; none when it is missing.
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder);

class Reader {
 public:
  Reader(std::string file, std::string where) : file_(std::move(file)), where_(std::move(where)) {}

  [[noreturn]] void Fail(std::string_view what) const;
  // Throws on a key not in `allowed`: a misspelt key must not pass silently.
  void OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed) const;
  const Json& Object(const Json& value, std::string_view what) const;
  const Json& Array(const Json& parent, std::string_view key) const;
  bool Has(const Json& parent, std::string_view key) const { return parent.contains(key); }

  std::string String(const Json& parent, std::string_view key) const;
  float Number(const Json& parent, std::string_view key) const;
  bool Bool(const Json& parent, std::string_view key) const;
  Vector2 Pair(const Json& parent, std::string_view key) const;
  Color ColorValue(const Json& parent, std::string_view key) const;

  Reader At(std::string where) const { return Reader(file_, std::move(where)); }

 private:
  std::string file_;
  std::string where_;
};

}  // namespace platform::json_read
