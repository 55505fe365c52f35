// Arbitrary bytes as the settings file: the store opens it (moving it aside when damaged), every value
// is read, a change is saved, and the file is opened again. The input may carry a write-ahead log
// after a "\n--wal--\n" line, which lands beside the file as its -wal.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {
// In memory where there is a tmpfs: the store syncs the file on open and close, which on a disk
// costs more than the rest of a run.
fs::path& Dir() {
  static fs::path dir = [] {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("prefs-fuzz-" + std::to_string(::getpid()));
  }();
  return dir;
}

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  fs::remove_all(Dir(), ec);
  fs::create_directories(Dir(), ec);
  const fs::path file = Dir() / "prefs.db";
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kWal = "\n--wal--\n";
  if (auto at = bytes.find(kWal); at != std::string_view::npos) {
    Write(fs::path(file) += "-wal", bytes.substr(at + kWal.size()));
    bytes = bytes.substr(0, at);
  }
  Write(file, bytes);
  {
    engine::PrefsStore store;
    store.Open(file);
    size_t total = 0;
    for (const auto& [key, value] : store.AllValues()) total += key.size() + value.index();
    store.SetInt("Tcoins", static_cast<int>(total));
    store.SetString("fuzz", std::string(bytes.substr(0, 16)));
    store.Commit();
  }
  {
    engine::PrefsStore again;
    again.Open(file);
    again.AllValues();
  }
  engine::Log::ClearCaptured();
  return 0;
}

// Leaves no files behind when the run ends.
static struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    fs::remove_all(Dir(), ec);
  }
} cleanup;
