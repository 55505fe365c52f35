// Sound files from outside the game's assets (the player's songs): what a file's bytes say it is
// (WAV, OGG Vorbis or Opus, MP3) and how long it plays, read from its headers before anything is
// handed to the sound output, so a missing, unreadable or fake file is one clear error.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

struct AudioFileInfo {
  std::string format;  // "wav", "ogg", "mp3"
  float length = 0;    // seconds
};

// The most bytes a song file may have.
inline constexpr std::uintmax_t kMaxSongFileBytes = 128ull * 1024 * 1024;

// False, with `error` saying why, when the bytes are not a sound file of a known kind.
bool ProbeAudio(std::string_view bytes, AudioFileInfo& info, std::string& error);

// A clip that plays the file (named after it), or null with `error` saying why: no such file, a
// folder, unreadable, empty, too big, or not a sound file.
AudioClipPtr LoadAudioFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
