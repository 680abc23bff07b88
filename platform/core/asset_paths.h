#pragma once
// Where the data files live: $HALVORN_ASSETS_DIR when set, else the
// repository's assets/ folder (fixed at build time).

#include <filesystem>
#include <string_view>

namespace platform {

std::filesystem::path AssetsFolder();
// A file under the assets folder, e.g. AssetPath("sprites.json").
std::filesystem::path AssetPath(std::string_view relative);

}  // namespace platform
