// Whatever stands where the game expects a file, reading it ends at once, holds no more than the
// caller's cap and says in one message what was wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/FileRead.h"
#include "engine/core/JsonRead.h"

namespace {

namespace fs = std::filesystem;
using engine::FileProblem;
using engine::ReadFileCapped;

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("file-read-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(FileReadTest, ReadsRegularFilesUpToTheCapAndRefusesEverythingElse) {
  Write("ten", "0123456789");
  Write("empty", "");
  Write("nul", std::string("a\0b", 3));
  fs::create_directories(dir_ / "folder");
  fs::create_symlink(dir_ / "ten", dir_ / "link-to-file");
  fs::create_symlink(dir_ / "folder", dir_ / "link-to-folder");
  fs::create_symlink(dir_ / "gone", dir_ / "dangling");
  fs::create_symlink("/dev/zero", dir_ / "zero");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir_ / "written-pipe").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "pipe", dir_ / "link-to-pipe");
  // A socket bound in the folder.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (dir_ / "socket").string();
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  sockPath.copy(addr.sun_path, sockPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // A writer holds this pipe open, so a blocking reader would wait for its bytes for ever.
  const int writer = ::open((dir_ / "written-pipe").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "{}", 2), 2);

  struct Case {
    const char* name;
    std::uint64_t cap;
    FileProblem problem;
    const char* reasonOrBytes;  // the bytes when read, the reason otherwise
  };
  const Case cases[] = {
      {"ten", 10, FileProblem::kNone, "0123456789"},
      {"ten", 1000, FileProblem::kNone, "0123456789"},
      {"ten", 9, FileProblem::kTooBig, "larger than 9 bytes"},
      {"ten", 0, FileProblem::kTooBig, "larger than 0 bytes"},
      {"empty", 0, FileProblem::kNone, ""},
      {"link-to-file", 10, FileProblem::kNone, "0123456789"},
      {"missing", 10, FileProblem::kMissing, "no such file"},
      {"ten/below", 10, FileProblem::kMissing, "no such file"},
      {"dangling", 10, FileProblem::kMissing, "no such file"},
      {"folder", 10, FileProblem::kFolder, "a folder, not a file"},
      {"link-to-folder", 10, FileProblem::kFolder, "a folder, not a file"},
      {"pipe", 10, FileProblem::kNotRegular, "a named pipe, not a regular file"},
      {"link-to-pipe", 10, FileProblem::kNotRegular, "a named pipe, not a regular file"},
      {"written-pipe", 10, FileProblem::kNotRegular, "a named pipe, not a regular file"},
      {"zero", 1u << 20, FileProblem::kNotRegular, "a device, not a regular file"},
      {"socket", 10, FileProblem::kNotRegular, "a socket, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir_ / c.name;
    const engine::FileBytes got = ReadFileCapped(path, c.cap);
    EXPECT_EQ(got.problem, c.problem);
    if (c.problem == FileProblem::kNone) {
      ASSERT_TRUE(got) << got.error;
      EXPECT_EQ(*got.bytes, c.reasonOrBytes);
      EXPECT_EQ(got.error, "");
    } else {
      EXPECT_FALSE(got);
      EXPECT_EQ(got.reason, c.reasonOrBytes);
      EXPECT_EQ(got.error, path.string() + ": " + c.reasonOrBytes);
    }
  }
  // Bytes are bytes: a NUL inside is kept.
  auto nul = ReadFileCapped(dir_ / "nul", 3);
  ASSERT_TRUE(nul);
  EXPECT_EQ(*nul.bytes, std::string("a\0b", 3));
  // The pipe's bytes are still there for whoever reads it.
  char back[2] = {};
  EXPECT_EQ(::read(writer, back, 2), 2);
  ::close(writer);
  ::close(sock);
}

// Files of /proc say they hold 0 bytes and then deliver more: the same as a file that grows after
// its size was taken. Reading stops one byte past the cap.
TEST_F(FileReadTest, AFileThatTurnsOutLongerThanItsSizeStopsAtTheCap) {
  const fs::path status = "/proc/self/status";
  std::error_code ec;
  if (!fs::is_regular_file(status, ec) || fs::file_size(status, ec) != 0) GTEST_SKIP() << "no /proc";
  auto got = ReadFileCapped(status, 16);
  EXPECT_FALSE(got);
  EXPECT_EQ(got.problem, FileProblem::kTooBig);
  EXPECT_EQ(got.error, "/proc/self/status: grew past 16 bytes while it was read");
  auto whole = ReadFileCapped(status, 1 << 20);
  ASSERT_TRUE(whole) << whole.error;
  EXPECT_NE(whole.bytes->find("Pid:"), std::string::npos);
}

// A file another program keeps appending to: every read ends, none holds more than the cap, and
// each ends either with bytes the file held or with one error.
TEST_F(FileReadTest, AFileThatGrowsWhileItIsReadNeverExceedsTheCap) {
  constexpr std::uint64_t kCap = 1 << 20;
  const fs::path file = Write("growing", "");
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
    const std::string chunk(4096, 'x');
    while (!stop && fd >= 0) {
      if (::write(fd, chunk.data(), chunk.size()) < 0) break;
      if (::lseek(fd, 0, SEEK_END) > static_cast<off_t>(2 * kCap)) {
        if (::ftruncate(fd, 0) != 0) break;
      }
    }
    if (fd >= 0) ::close(fd);
  });
  std::error_code ec;
  while (fs::file_size(file, ec) == 0) std::this_thread::yield();
  int read = 0, refused = 0;
  for (int i = 0; i < 200; ++i) {
    auto got = ReadFileCapped(file, kCap);
    if (got) {
      ++read;
      EXPECT_LE(got.bytes->size(), kCap);
      EXPECT_EQ(got.bytes->find_first_not_of('x'), std::string::npos);
    } else {
      ++refused;
      EXPECT_EQ(got.problem, FileProblem::kTooBig) << got.error;
    }
  }
  stop = true;
  writer.join();
  EXPECT_EQ(read + refused, 200);
}

// A file the player may not read, and one whose reading fails: one error each. Permissions do not
// hold for root, so that row runs in a child as an unprivileged user.
TEST_F(FileReadTest, AnUnreadableFileIsOneError) {
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const fs::path locked = Write("locked", "secret");
  fs::permissions(locked, fs::perms::none);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(90);
    auto got = ReadFileCapped(locked, 100);
    const bool ok = !got && got.problem == FileProblem::kUnreadable &&
                    got.error == locked.string() + ": cannot open it: Permission denied";
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  // Opens, even for root, and then fails to read (address 0 of this process is not mapped).
  std::error_code ec;
  if (fs::is_regular_file("/proc/self/mem", ec)) {
    auto mem = ReadFileCapped("/proc/self/mem", 100);
    EXPECT_FALSE(mem);
    EXPECT_EQ(mem.problem, FileProblem::kUnreadable);
    EXPECT_EQ(mem.error, "/proc/self/mem: cannot read it: Input/output error");
  }
}

// The JSON library takes a NUL byte for the end of the text; every reader built on ReadJson must
// see it as the error it is, with its line and column, wherever it stands.
TEST(JsonRead, ANulByteIsAnErrorNamingItsPlace) {
  struct Case {
    std::string text;
    const char* error;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"{}\0{\"hidden\": 1}"s, "f.json:1:3: JSON syntax error: a NUL byte"},
      {"{\"a\": 1}\n\0"s, "f.json:2:1: JSON syntax error: a NUL byte"},
      {"{\"a\": \"x\0y\"}"s, "f.json:1:9: JSON syntax error: a NUL byte"},
      {"\0"s, "f.json:1:1: JSON syntax error: a NUL byte"},
      {"[1,\n 2]\n\n  \0 garbage"s, "f.json:4:3: JSON syntax error: a NUL byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    nlohmann::json j;
    nlohmann::ordered_json o;
    std::string error, orderedError;
    EXPECT_FALSE(engine::ReadJson(c.text, "f.json", j, error));
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(engine::ReadJson(c.text, "f.json", o, orderedError));
    EXPECT_EQ(orderedError, c.error);
  }
  // Written as an escape, a NUL is an ordinary character of a string.
  nlohmann::json j;
  std::string error;
  EXPECT_TRUE(engine::ReadJson(R"({"a": "x\u0000y"})", "f.json", j, error)) << error;
  EXPECT_EQ(j["a"].get<std::string>(), std::string("x\0y", 3));
}

}  // namespace
