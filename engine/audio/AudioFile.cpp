#include "engine/audio/AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "engine/core/FileRead.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Goes through unsigned char because a plain char may be signed, and a byte of 0x80 or more would
// then spread its sign bit over the higher bytes.
uint32_t Le32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t Le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
uint64_t Le64(std::string_view b, size_t at) { return Le32(b, at) | static_cast<uint64_t>(Le32(b, at + 4)) << 32; }
unsigned char U8(std::string_view b, size_t at) { return static_cast<unsigned char>(b[at]); }

bool Fail(std::string& error, std::string why) {
  error = std::move(why);
  return false;
}

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones, until it reaches the
// sound data. The format chunk has to come first, since the length needs its rate and block size.
bool ProbeWav(std::string_view b, AudioFileInfo& info, std::string& error) {
  if (b.size() < 12 || b.substr(8, 4) != "WAVE") return Fail(error, "a RIFF file that is not a WAVE sound");
  size_t at = 12;
  bool haveFormat = false;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint64_t size = Le32(b, at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return Fail(error, "a WAVE file with a cut-off format chunk");
      uint16_t tag = Le16(b, body), channels = Le16(b, body + 2), bits = Le16(b, body + 14);
      rate = Le32(b, body + 4);
      blockAlign = Le16(b, body + 12);
      // 1 is integer PCM, 3 is floating point and 0xFFFE is the extensible form. The subformat
      // inside the extensible form is not looked at.
      if (tag != 1 && tag != 3 && tag != 0xFFFE) return Fail(error, "a WAVE file in a compressed format");
      // blockAlign is the bytes of one sample across all channels, so 16-bit stereo must have 4.
      // Ruling out zero for it and for the rate also keeps the divisions below valid.
      if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || blockAlign == 0 ||
          (bits != 8 && bits != 16 && bits != 24 && bits != 32) || blockAlign != channels * (bits / 8))
        return Fail(error, "a WAVE file with an impossible format");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Fail(error, "a WAVE file whose sound data comes before its format");
      uint64_t have = b.size() - body;
      if (size > have) size = have;  // a file cut short still plays what it holds
      if (size < blockAlign) return Fail(error, "a WAVE file without sound data");
      info.format = "wav";
      // Whole blocks over the rate: 176400 bytes at 4 bytes a block are 44100 blocks, which is 1
      // second at 44100 Hz.
      info.length = static_cast<float>(static_cast<double>(size / blockAlign) / rate);
      return true;
    }
    // Chunks are padded to an even size, so a 5-byte body takes up 6. The sum is 64-bit, so a huge
    // declared size cannot wrap round and send the walk backwards.
    uint64_t next = body + size + (size & 1);
    if (next > b.size()) break;
    at = static_cast<size_t>(next);
  }
  return Fail(error, haveFormat ? "a WAVE file without sound data" : "a WAVE file without a format chunk");
}

bool ProbeOgg(std::string_view b, AudioFileInfo& info, std::string& error) {
  // The first page holds the identification header of the stream.
  if (b.size() < 27 || U8(b, 4) != 0) return Fail(error, "a cut-off or unknown Ogg page");
  size_t segments = U8(b, 26);
  size_t packet = 27 + segments;
  if (packet > b.size()) return Fail(error, "a cut-off Ogg page");
  std::string_view head = b.substr(packet);
  uint32_t rate = 0;
  uint64_t skip = 0;
  if (head.size() >= 16 && head.substr(0, 7) == "\x01vorbis") {
    rate = Le32(head, 12);
  } else if (head.size() >= 12 && head.substr(0, 8) == "OpusHead") {
    rate = 48000;  // Opus positions count at 48 kHz whatever the input rate was
    skip = Le16(head, 10);
  } else {
    return Fail(error, "an Ogg file that holds no Vorbis or Opus sound");
  }
  if (rate < 1000 || rate > 384000) return Fail(error, "an Ogg sound with an impossible sample rate");
  // The last page's granule position is the number of samples.
  size_t last = b.rfind("OggS");
  if (last == std::string_view::npos || last + 27 > b.size()) return Fail(error, "a cut-off Ogg file");
  // A copy cut short ends inside its last page: the page's segments say how long it should be.
  size_t lastSegments = U8(b, last + 26), lastEnd = last + 27 + lastSegments;
  if (lastEnd > b.size()) return Fail(error, "a cut-off Ogg file");
  for (size_t i = 0; i < lastSegments; ++i) lastEnd += U8(b, last + 27 + i);
  if (lastEnd > b.size()) return Fail(error, "a cut-off Ogg file");
  uint64_t granule = Le64(b, last + 6);
  if (granule == ~0ull || granule <= skip) return Fail(error, "an Ogg file without sound data");
  info.format = "ogg";
  info.length = static_cast<float>(static_cast<double>(granule - skip) / rate);
  return true;
}

// An MPEG audio frame header at `at`: its length in bytes and bit rate, 0 when there is none.
struct MpegFrame {
  size_t bytes = 0;
  uint32_t bitrate = 0;
};
MpegFrame ReadMpegFrame(std::string_view b, size_t at) {
  // A frame starts with 11 set bits: the whole first byte and the top three bits of the second.
  if (at + 4 > b.size() || U8(b, at) != 0xFF || (U8(b, at + 1) & 0xE0) != 0xE0) return {};
  int version = (U8(b, at + 1) >> 3) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
  int layer = (U8(b, at + 1) >> 1) & 3;    // 1 layer III, 2 layer II, 3 layer I
  int rateIndex = U8(b, at + 2) >> 4, freqIndex = (U8(b, at + 2) >> 2) & 3, padding = (U8(b, at + 2) >> 1) & 1;
  // Rejects the reserved version, layer and frequency values, bit rate index 15, and index 0,
  // which names no rate to work out a frame size from.
  if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || freqIndex == 3) return {};
  static const uint16_t kV1[3][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}};
  static const uint16_t kV2[3][15] = {{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}};
  static const uint32_t kFreq[3] = {44100, 48000, 32000};
  // MPEG 2 halves the MPEG 1 rates and MPEG 2.5 quarters them: 44100 becomes 22050 or 11025.
  uint32_t freq = kFreq[freqIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  uint32_t kbps = (version == 3 ? kV1 : kV2)[layer - 1][rateIndex];
  uint32_t bitrate = kbps * 1000;
  size_t bytes;
  if (layer == 3) bytes = (12 * bitrate / freq + padding) * 4;
  else if (layer == 1 && version != 3) bytes = 72 * bitrate / freq + padding;
  else bytes = 144 * bitrate / freq + padding;
  if (bytes < 4) return {};
  return {bytes, bitrate};
}

bool ProbeMp3(std::string_view b, AudioFileInfo& info, std::string& error) {
  size_t at = 0;
  if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
    uint32_t tag = 0;
    for (int i = 6; i < 10; ++i) {
      if (U8(b, i) & 0x80) return Fail(error, "an MP3 file with a broken tag");
      tag = tag << 7 | U8(b, i);
    }
    at = 10 + static_cast<size_t>(tag) + ((U8(b, 5) & 0x10) ? 10 : 0);
    if (at >= b.size()) return Fail(error, "an MP3 file with a tag and no sound");
  }
  MpegFrame first = ReadMpegFrame(b, at);
  if (first.bytes == 0) return Fail(error, at ? "an MP3 file with a tag and no sound" : "not a sound file");
  // A lone header could be chance; a second frame right after it is not.
  if (at + first.bytes < b.size() && ReadMpegFrame(b, at + first.bytes).bytes == 0)
    return Fail(error, "an MP3 file whose frames do not follow each other");
  // An encoder's Xing or Info header in the first frame gives the stream's length in bytes.
  std::string_view firstFrame = b.substr(at, std::min(first.bytes, b.size() - at));
  for (std::string_view tag : {std::string_view("Xing"), std::string_view("Info")}) {
    size_t t = firstFrame.find(tag);
    if (t == std::string_view::npos || t > 40 || t + 16 > firstFrame.size()) continue;
    auto be32 = [&](size_t p) {
      return static_cast<uint32_t>(U8(firstFrame, p)) << 24 | static_cast<uint32_t>(U8(firstFrame, p + 1)) << 16 |
             static_cast<uint32_t>(U8(firstFrame, p + 2)) << 8 | U8(firstFrame, p + 3);
    };
    const uint32_t flags = be32(t + 4);
    const size_t bytesAt = t + 8 + ((flags & 1) ? 4 : 0);
    if ((flags & 2) && bytesAt + 4 <= firstFrame.size() && be32(bytesAt) > b.size())  // counted with or without a leading tag
      return Fail(error, "a cut-off MP3 file");
    break;
  }
  // A copy cut short ends inside its last frame.
  for (size_t pos = at; pos < b.size();) {
    MpegFrame f = ReadMpegFrame(b, pos);
    if (f.bytes == 0) break;  // a tag or padding after the frames
    if (pos + f.bytes > b.size()) return Fail(error, "a cut-off MP3 file");
    pos += f.bytes;
  }
  info.format = "mp3";
  info.length = static_cast<float>(static_cast<double>(b.size() - at) * 8 / first.bitrate);
  return true;
}

}  // namespace

// MP3 has no signature of its own at the start, so it is tried last, and bytes of an unknown kind
// get their error from that parser.
bool ProbeAudio(std::string_view b, AudioFileInfo& info, std::string& error) {
  info = {};
  if (b.empty()) return Fail(error, "an empty file");
  if (b.size() >= 4 && b.substr(0, 4) == "RIFF") return ProbeWav(b, info, error);
  if (b.size() >= 4 && b.substr(0, 4) == "OggS") return ProbeOgg(b, info, error);
  return ProbeMp3(b, info, error);
}

AudioClipPtr LoadAudioFile(const fs::path& file, std::string& error) {
  FileBytes read = ReadFileCapped(file, kMaxSongFileBytes);
  if (!read) {
    switch (read.problem) {
      case FileProblem::kMissing: error = "no such file"; break;
      case FileProblem::kFolder: error = "a folder, not a sound file"; break;
      case FileProblem::kTooBig: error = "too big for a song (over 128 MB)"; break;
      case FileProblem::kUnreadable:
        // The player's own file: the system's words for why add nothing they can act on.
        error = read.reason.starts_with("cannot open") ? "cannot open it" : "cannot read it";
        break;
      default: error = read.reason; break;
    }
    return nullptr;
  }
  const std::string& bytes = *read.bytes;
  AudioFileInfo info;
  if (!ProbeAudio(bytes, info, error)) return nullptr;
  if (!(info.length > 0) || !std::isfinite(info.length)) {
    error = "a sound file that plays for no time";
    return nullptr;
  }
  return std::make_shared<AudioClip>(file.filename().string(), info.length, file);
}

}  // namespace engine
