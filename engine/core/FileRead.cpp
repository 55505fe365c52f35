#include "engine/core/FileRead.h"

#include <errno.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <new>
#include <system_error>

namespace engine {

namespace {

std::string Why(int err) { return std::error_code(err, std::generic_category()).message(); }

// What stands at a path that is not a regular file, or empty when it is one.
const char* NotAFile(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a named pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

FileProblem KindOf(mode_t mode) { return S_ISDIR(mode) ? FileProblem::kFolder : FileProblem::kNotRegular; }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileBytes Read(const std::filesystem::path& file, std::uint64_t maxBytes) {
  FileBytes out;
  auto fail = [&](FileProblem problem, std::string reason) {
    out.problem = problem;
    out.reason = std::move(reason);
    out.error = fmt::format("{}: {}", file.string(), out.reason);
    return std::move(out);
  };
  // At most cap + 1 bytes are held, so the cap must leave room for that one byte more.
  const std::uint64_t cap = std::min<std::uint64_t>(maxBytes, std::numeric_limits<std::size_t>::max() / 2);

  // Looked at before it is opened: opening a pipe or a device can have effects of its own (a writer
  // waiting on the pipe goes on).
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return fail(FileProblem::kMissing, "no such file");
    return fail(FileProblem::kUnreadable, "cannot open it: " + Why(err));
  }
  if (!S_ISREG(st.st_mode)) return fail(KindOf(st.st_mode), NotAFile(st.st_mode));

  // Not blocking, in case a pipe took the file's place since; what was opened is what counts.
  Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return fail(FileProblem::kMissing, "no such file");
    return fail(FileProblem::kUnreadable, "cannot open it: " + Why(err));
  }
  if (::fstat(fd.get(), &st) != 0) return fail(FileProblem::kUnreadable, "cannot open it: " + Why(errno));
  if (!S_ISREG(st.st_mode)) return fail(KindOf(st.st_mode), NotAFile(st.st_mode));
  const auto size = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
  if (size > cap) return fail(FileProblem::kTooBig, fmt::format("larger than {} bytes", maxBytes));

  // Room for one byte more than the size says, so that the end of the file is seen in one pass
  // and a file that grows past the cap while it is read is caught.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > cap) break;
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::size_t>(filled * 2, 4096), cap + 1)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(FileProblem::kUnreadable, "cannot read it: " + Why(errno));
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (filled > cap) return fail(FileProblem::kTooBig, fmt::format("grew past {} bytes while it was read", maxBytes));
  bytes.resize(filled);
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace

FileBytes ReadFileCapped(const std::filesystem::path& file, std::uint64_t maxBytes) {
  try {
    return Read(file, maxBytes);
  } catch (const std::bad_alloc&) {
    FileBytes out;
    out.problem = FileProblem::kTooBig;
    out.reason = "too big to hold in memory";
    out.error = file.string() + ": " + out.reason;
    return out;
  } catch (const std::exception& e) {
    FileBytes out;
    out.problem = FileProblem::kUnreadable;
    out.reason = std::string("cannot read it: ") + e.what();
    out.error = file.string() + ": " + out.reason;
    return out;
  }
}

}  // namespace engine
