// The song picker of the music panel: a list, page by page, of the sound files in the device's
// music folder. Choosing one stores it in "path", loads it through the active controller's music
// player, arms its delayed start and makes the panel's close button usable.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
template <typename T>
class TypeBuilder;
}  // namespace engine

class SongPicker : public engine::Component {
 public:
  static constexpr const char* kNoSongs = "No songs in your music folder.";
  static constexpr const char* kNoAccess = "No access to your music.";
  // What fits a row, and the header, in characters: wider names are cut in the middle.
  static constexpr size_t kRowChars = 36;
  static constexpr size_t kFolderChars = 50;

  // `name` cut to at most `maxChars` characters (UTF-8 code points; a stray byte counts as one) with
  // "…" in its middle, so both its start and its end (a file's extension) show. A character is never
  // split; a name that fits comes back as it is.
  static std::string FitName(std::string_view name, size_t maxChars);
  // The name the header shows for the music folder: its last part ("/" for the root).
  static std::string FolderName(const std::filesystem::path& folder);

  std::vector<engine::Ref<engine::Button>> rows;
  std::vector<engine::Ref<engine::Text>> rowTexts;
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::Button> nextButton, prevButton;

  static void Reflect(engine::TypeBuilder<SongPicker>& t);

  void Open();
  // A storage permission granted while the picker shows lists the folder at once.
  void Update() override;
  void Choose(int row);
  void NextPage();
  void PrevPage();
  void Close();

  const std::vector<std::filesystem::path>& songs() const { return songs_; }

 private:
  void ShowPage();
  void List();
  bool listed_ = false;
  std::vector<std::filesystem::path> songs_;
  int page_ = 0;
};
