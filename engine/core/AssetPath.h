// Names that come from data (prefabs, scenes of the build list, audio clips, sprites, cache files)
// resolve only inside their own folder: this is the one place that joins such a name to its folder.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The path of `name` + `extension` inside `folder` ("Cars/Red" + ".json" -> folder/Cars/Red.json).
// Empty, with `error` saying why, when the name is empty, holds a NUL byte, is absolute, has a ".."
// part, or leads (through a link) anywhere outside the folder.
std::filesystem::path ConfinedPath(const std::filesystem::path& folder, std::string_view name,
                                   std::string_view extension, std::string& error);

}  // namespace engine
