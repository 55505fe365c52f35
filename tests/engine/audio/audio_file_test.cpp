// Song files from outside the assets: what their bytes are, how long they play, and the errors for
// files that are missing, folders, empty or not sound at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/audio/AudioFile.h"

namespace {

namespace fs = std::filesystem;

// Builds small WAVE, Ogg and MP3 byte strings and checks how the engine recognises and measures
// them. Le writes a number lowest byte first, as the WAVE and Ogg headers need, and the other
// builders put their headers together from it. The first test probes the bytes in memory, the
// second loads files from disk, and the third loads a file without read permission in a child
// process.
std::string Le(uint64_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A PCM WAVE file of `frames` frames; dataSize overrides the size its header claims.
std::string Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames, int64_t dataSize = -1) {
  uint32_t block = channels * bits / 8;
  std::string data(static_cast<size_t>(frames) * block, '\0');
  std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) +
                    Le(block, 2) + Le(bits, 2);
  // An unrelated LIST chunk stands before the data, so a reader has to walk the chunks. Its size
  // says 3, but chunks are padded to an even length, so four bytes must be skipped to reach
  // "data".
  std::string body = "WAVE" + fmt + "LIST" + Le(3, 4) + "abc" + std::string(1, '\0') + "data" +
                     Le(dataSize < 0 ? data.size() : static_cast<uint64_t>(dataSize), 4) + data;
  return "RIFF" + Le(body.size(), 4) + body;
}

// The page has a single segment whose length is one byte. The packet must stay below 255 bytes,
// because 255 would mean that it continues in another segment.
std::string OggPage(uint64_t granule, const std::string& packet) {
  return "OggS" + std::string(1, '\0') + std::string(1, '\2') + Le(granule, 8) + Le(1, 4) + Le(0, 4) + Le(0, 4) +
         std::string(1, '\1') + std::string(1, static_cast<char>(packet.size())) + packet;
}

// Only the start of the identification header: the rate sits after the packet type, the name, the
// version and the channel count, and zeros follow it.
std::string Vorbis(uint32_t rate) { return "\x01vorbis" + Le(0, 4) + std::string(1, '\2') + Le(rate, 4) + Le(0, 8); }

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz: 417 bytes each.
std::string Mp3(int frames) {
  // The header contains a zero byte, so its length is given; without it the string would end
  // there.
  std::string frame = std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\0');
  std::string out;
  for (int i = 0; i < frames; ++i) out += frame;
  return out;
}

std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The same with an encoder's Info header in the first frame (frame count and byte count given),
// counting `bytes` bytes of stream.
std::string Mp3Info(int frames, uint32_t bytes) {
  std::string out = Mp3(frames);
  out.replace(4 + 32, 16, "Info" + Be32(3) + Be32(static_cast<uint32_t>(frames)) + Be32(bytes));
  return out;
}

// The first bytes of a file, all but its last `n`.
std::string Cut(std::string bytes, size_t n) {
  bytes.resize(bytes.size() - n);
  return bytes;
}

TEST(AudioFile, ProbeTellsSoundFromOtherBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* format;  // empty: refused
    float length;
  };
  const Case cases[] = {
      {"mono 16-bit WAVE", Wav(22050, 1, 16, 44100), "wav", 2.0f},
      {"stereo 8-bit WAVE", Wav(8000, 2, 8, 4000), "wav", 0.5f},
      {"WAVE whose header claims more than it holds", Wav(22050, 1, 16, 22050, 1 << 30), "wav", 1.0f},
      {"WAVE without frames", Wav(22050, 1, 16, 0), "", 0},
      {"WAVE with an impossible rate", Wav(7, 1, 16, 100), "", 0},
      {"RIFF but not WAVE", "RIFF" + Le(4, 4) + "AVI ", "", 0},
      {"Ogg Vorbis", OggPage(0, Vorbis(44100)) + OggPage(88200, "x"), "ogg", 2.0f},
      {"Ogg with another codec", OggPage(0, "\x80theora" + std::string(20, '\0')) + OggPage(10, "x"), "", 0},
      {"Ogg without sound", OggPage(0, Vorbis(44100)), "", 0},
      {"MP3 frames", Mp3(10), "mp3", 4170 * 8 / 128000.0f},
      {"MP3 behind a tag", "ID3" + std::string("\x03\x00\x00\x00\x00\x00\x0A", 7) + std::string(10, 'T') + Mp3(2),
       "mp3", 834 * 8 / 128000.0f},
      {"a lone frame header followed by junk", Mp3(1) + "hello", "", 0},
      {"Ogg cut inside its last page", Cut(OggPage(0, Vorbis(44100)) + OggPage(88200, "xyz"), 1), "", 0},
      {"MP3 cut inside its last frame", Cut(Mp3(10), 200), "", 0},
      {"MP3 whose Info header counts more bytes than it holds", Mp3Info(10, 4170 * 2), "", 0},
      {"MP3 whose Info header counts its bytes", Mp3Info(10, 4170), "mp3", 4170 * 8 / 128000.0f},
      {"a tag and nothing after it", "ID3" + std::string("\x03\x00\x00\x00\x00\x01\x00", 7), "", 0},
      {"text", "just some words\n", "", 0},
      {"empty", "", "", 0},
  };
  for (const Case& c : cases) {
    engine::AudioFileInfo info;
    std::string error;
    bool ok = engine::ProbeAudio(c.bytes, info, error);
    if (*c.format == '\0') {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_FALSE(error.empty()) << c.what;
    } else {
      ASSERT_TRUE(ok) << c.what << ": " << error;
      EXPECT_EQ(info.format, c.format) << c.what;
      EXPECT_NEAR(info.length, c.length, 0.01f) << c.what;
    }
  }
}

TEST(AudioFile, LoadingAFileSaysWhyItCannot) {
  fs::path dir = fs::temp_directory_path() / ("audio_file_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.wav");
  std::ofstream(dir / "song.wav", std::ios::binary) << Wav(22050, 1, 16, 11025);
  std::ofstream(dir / "fake.mp3", std::ios::binary) << "not music";
  std::ofstream(dir / "empty.ogg", std::ios::binary);
  ASSERT_EQ(::mkfifo((dir / "piped.wav").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "endless.wav");
  struct Case {
    const char* name;
    const char* error;  // empty: loads
  };
  const Case cases[] = {{"song.wav", ""},
                        {"missing.wav", "no such file"},
                        {"folder.wav", "a folder, not a sound file"},
                        {"fake.mp3", "not a sound file"},
                        {"empty.ogg", "an empty file"},
                        {"piped.wav", "a named pipe, not a regular file"},
                        {"endless.wav", "a device, not a regular file"}};
  for (const Case& c : cases) {
    std::string error;
    engine::AudioClipPtr clip = engine::LoadAudioFile(dir / c.name, error);
    if (*c.error == '\0') {
      ASSERT_TRUE(clip) << c.name << ": " << error;
      EXPECT_EQ(clip->name(), c.name);
      EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
      EXPECT_EQ(clip->file(), dir / c.name);
    } else {
      EXPECT_FALSE(clip) << c.name;
      EXPECT_EQ(error, c.error) << c.name;
    }
  }
  fs::remove_all(dir);
}

// A song the player may not read: one error, no clip (in a child as an unprivileged user, so the
// file's permissions hold even when the tests run as root).
TEST(AudioFile, AnUnreadableSongIsAnError) {
  fs::path dir = fs::temp_directory_path() / ("audio_file_locked_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Others may pass through the folder, so the child's failure comes from the file's own
  // permissions and not from the path to it.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  std::ofstream(dir / "locked.wav", std::ios::binary) << Wav(22050, 1, 16, 100);
  fs::permissions(dir / "locked.wav", fs::perms::none);
  const pid_t child = fork();
  if (child == 0) {
    // The group is dropped before the user, because after setuid the process may no longer change
    // its group. Exit code 90 sets this failure apart from a wrong answer by the loader.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    std::string error;
    bool refused = !engine::LoadAudioFile(dir / "locked.wav", error) && error == "cannot open it";
    // _exit ends the child without running exit handlers or flushing output buffers copied from
    // the parent, and keeps it from going on with the remaining tests.
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // WIFEXITED also makes a child killed by a signal count as a failure.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  fs::remove_all(dir);
}

}  // namespace
