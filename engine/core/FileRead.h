// The one way the game reads a file from outside its own code (scenes, prefabs, configuration,
// navigation meshes, sound clips, songs, sprites, scripts): whatever stands at the path, the read
// ends at once with the bytes or with one error naming the file.
//
// Only a regular file is read (a link is followed to one). A named pipe, a device such as
// /dev/zero, a socket or a folder is refused before a byte is read, and opening never blocks. The
// caller names the most bytes it accepts: a larger file is refused from its size, and one that grows
// past the cap while it is read is refused too, so no more than cap + 1 bytes are ever held.
// Nothing throws.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class FileProblem {
  kNone,
  kMissing,     // nothing at the path (or a part of it is not a folder)
  kFolder,      // a folder stands at the path
  kNotRegular,  // a named pipe, a device, a socket
  kTooBig,      // larger than the cap, or grew past it while read
  kUnreadable,  // cannot be opened or read (permissions, an I/O error)
};

struct FileBytes {
  std::optional<std::string> bytes;  // the whole file when it was read
  FileProblem problem = FileProblem::kNone;
  std::string reason;  // why not, without the path: "a named pipe, not a regular file"
  std::string error;   // "PATH: reason"

  explicit operator bool() const { return bytes.has_value(); }
};

// Reads all of `file` when it is a regular file of at most `maxBytes` bytes.
FileBytes ReadFileCapped(const std::filesystem::path& file, std::uint64_t maxBytes);

}  // namespace engine
