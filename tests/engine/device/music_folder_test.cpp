// The music folder: the user-dirs file's music line, the command line's folder, and the songs listed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestEngine.h"
#include "engine/device/MusicFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::MusicFolder;

// Finds the user's music folder and lists the songs in it. ParseUserDirs is tested on plain text
// with a given home folder, so it needs no files. The other tests use a fixture that builds a
// temporary home and points the environment at it, since Path reads HOME, XDG_CONFIG_HOME and the
// user-dirs file. A folder set as the override wins over all of these, and Songs lists whichever
// folder is in force.
TEST(MusicFolder, UserDirsMusicLine) {
  const fs::path home = "/home/ann";
  struct Case {
    const char* text;
    const char* want;  // empty: no music folder
  };
  const Case cases[] = {
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/ann/Music"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_MUSIC_DIR = \"$HOME/My Songs/\"", "/home/ann/My Songs/"},
      {"XDG_MUSIC_DIR=\"/srv/music\"\n", "/srv/music"},
      {"XDG_MUSIC_DIR=\"$HOME/a\\\"b\"\n", "/home/ann/a\"b"},
      {"XDG_MUSIC_DIR=\"$HOME/../../etc\"\n", "/etc"},
      {"XDG_MUSIC_DIR=\"$HOME/\"\n", ""},           // the home folder itself: none
      {"XDG_MUSIC_DIR=\"$HOME\"\n", ""},
      {"XDG_MUSIC_DIR=\"relative/path\"\n", ""},    // neither $HOME nor absolute
      {"XDG_MUSIC_DIR=\"$HOMEWORK/x\"\n", ""},
      {"XDG_MUSIC_DIR=\"$HOME/open\n", ""},         // no closing quote
      {"XDG_MUSIC_DIR=$HOME/Music\n", ""},           // unquoted
      {"XDG_MUSIC_DIRS=\"/x\"\n", ""},
      {"", ""},
      {"XDG_MUSIC_DIR=\"/first\"\nXDG_MUSIC_DIR=\"/second\"\n", "/second"},
  };
  for (const Case& c : cases) {
    auto got = MusicFolder::ParseUserDirs(c.text, home);
    if (*c.want == '\0') {
      EXPECT_FALSE(got) << c.text << " gave " << got->string();
    } else {
      ASSERT_TRUE(got) << c.text;
      EXPECT_EQ(got->string(), c.want) << c.text;
    }
  }
}

class MusicFolderFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    dir = fs::temp_directory_path() / ("music_folder_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home" / ".config");
    // A folder with a sound file's ending: it must not be listed as a song.
    fs::create_directories(dir / "songs" / "sub.mp3");
    // The files hold no real sound, so only their names can decide what is listed.
    for (const char* f : {"b.OGG", "a.mp3", "C.wav", "B2.wav", "notes.txt", "d.flac"}) std::ofstream(dir / "songs" / f) << "x";
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("HOME", (dir / "home").c_str(), 1);
    // Without this the machine's own setting would be used in place of the temporary home's
    // .config.
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    setenv("HOME", saved.c_str(), 1);
    if (!savedConfig.empty()) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    fs::remove_all(dir);
  }
  testing_support::TestEngine t;
  fs::path dir;
  std::string saved, savedConfig;
};

TEST_F(MusicFolderFiles, FolderFromTheCommandLineTheUserDirsFileOrHome) {
  // With no user-dirs file the answer is Music under home, even though that folder was not
  // created.
  EXPECT_EQ(MusicFolder::Path(), dir / "home" / "Music");
  std::ofstream(dir / "home" / ".config" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n";
  // The file appeared between two calls, so Path has to look again each time and not keep its
  // first answer.
  EXPECT_EQ(MusicFolder::Path(), dir / "home" / "Tunes");
  fs::create_directories(dir / "cfg");
  std::ofstream(dir / "cfg" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"/srv/x\"\n";
  setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
  EXPECT_EQ(MusicFolder::Path(), fs::path("/srv/x"));
  MusicFolder::SetOverride(dir / "songs");
  EXPECT_EQ(MusicFolder::Path(), dir / "songs");
  // TearDown sets this variable only if it had a value before, so the test removes its own.
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(MusicFolderFiles, SongsAreTheSoundFilesByNameWhateverTheCase) {
  MusicFolder::SetOverride(dir / "songs");
  // Case is ignored in the order as well as in the endings: plain byte order would put B2.wav and
  // C.wav before a.mp3.
  std::vector<fs::path> want{dir / "songs" / "a.mp3", dir / "songs" / "b.OGG", dir / "songs" / "B2.wav",
                            dir / "songs" / "C.wav"};
  EXPECT_EQ(MusicFolder::Songs(), want);
  MusicFolder::SetOverride(dir / "missing");
  EXPECT_TRUE(MusicFolder::Songs().empty());
}

}  // namespace
