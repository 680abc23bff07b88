/*
 * Builds the path anew on each call, so a changed environment variable counts at once; an empty
 * one counts as unset.
 */
#include "platform/core/asset_paths.h"

#include <cstdlib>

namespace platform {

std::filesystem::path AssetsFolder() {
  if (const char* dir = std::getenv("HALVORN_ASSETS_DIR"); dir && *dir) return dir;
  return std::filesystem::path(HALVORN_SOURCE_DIR) / "assets";
}

std::filesystem::path AssetPath(std::string_view relative) { return AssetsFolder() / std::filesystem::path(relative); }

}  // namespace platform
