// A sound by name and length. Clips are shared and loaded by name from assets/audio/<name>.<ext>;
// a name with no file still gives a clip (1 s unless assets/audio/clips.json says otherwise), so
// headless runs and tests play every sound the game asks for. Scene files set a clip field by name:
// "clip": "click", or null for none.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
 public:
  static constexpr float kDefaultLength = 1.0f;

  AudioClip(std::string name, float length, std::filesystem::path file = {});

  const std::string& name() const { return name_; }
  // Seconds at pitch 1.
  float length() const { return length_; }
  // The sound file, empty when there is none.
  const std::filesystem::path& file() const { return file_; }

  // The same clip for the same name within an engine. Null, with one error, for an empty name.
  static AudioClipPtr Load(std::string_view name);
  // A clip made in code, not cached.
  static AudioClipPtr Create(std::string name, float length);

 private:
  std::string name_;
  float length_;
  std::filesystem::path file_;
};

template <>
struct FieldCodec<AudioClipPtr> {
  static bool Read(const nlohmann::json& j, AudioClipPtr& v, FieldContext& ctx);
};

}  // namespace engine
