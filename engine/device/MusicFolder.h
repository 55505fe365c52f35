// The device's music folder, where the song picker looks: the folder the command line names, else
// the user's XDG music folder ($XDG_CONFIG_HOME/user-dirs.dirs, XDG_MUSIC_DIR), else ~/Music.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MusicFolder {
 public:
  // The most songs the picker lists.
  static constexpr size_t kMaxSongs = 200;

  static std::filesystem::path Path();
  // Empty: back to the user's folder.
  static void SetOverride(std::filesystem::path folder);

  // The sound files (.ogg, .mp3, .wav, any case) directly in the folder, by name whatever its case;
  // none when the folder cannot be read.
  static std::vector<std::filesystem::path> Songs();

  // XDG_MUSIC_DIR of a user-dirs.dirs text: "$HOME/..." or an absolute path in double quotes.
  // Nothing when the line is missing or malformed, or names the home folder itself (no music folder).
  static std::optional<std::filesystem::path> ParseUserDirs(std::string_view text, const std::filesystem::path& home);
};

}  // namespace engine
