// The in-level music player: the built-in song rows, the device song from the music folder, the
// close and reset buttons with the active controller by mode, and the first-run permission panel.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/device/MusicFolder.h"
#include "engine/device/Permissions.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/city/CityTypes.h"
#include "game/music/LoadedSongs.h"
#include "game/music/MusicButtons.h"
#include "game/music/MusicPanelOwner.h"
#include "game/music/MusicPlaySR.h"
#include "game/music/Permission_Adder.h"
#include "game/music/SongPicker.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Permission;
using engine::PermissionAnswer;
using engine::Permissions;
using engine::Prefs;

bool Logged(const std::string& text) {
  for (const auto& line : engine::Log::Captured())
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

// A level controller as the music buttons see it.
class FakeOwner : public engine::Component, public IMusicPanelOwner {
 public:
  engine::Ref<engine::Button> playmusicBtn;
  engine::Ref<GameObject> loadingMusicObj, textcanvas;
  engine::Ref<MusicPlaySR> musciSRObj;
  int closes = 0;
  engine::Ref<engine::Button>& MusicCloseButton() override { return playmusicBtn; }
  GameObject* MusicLoadingOverlay() const override { return loadingMusicObj.get(); }
  GameObject* MusicNotice() const override { return textcanvas.get(); }
  MusicPlaySR* MusicPlayer() const override { return musciSRObj.get(); }
  void PlaySelectedMusic1() override { ++closes; }
};

class MusicPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RunStatics::ResetAll();
    Prefs::DeleteAll();
    RegisterCityComponents();
    engine::Time::SetTimeScale(1);
    dir = fs::temp_directory_path() / ("music_player_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "music" / "folder.wav");
    fs::create_directories(dir / "elsewhere");
    WriteWav(dir / "music" / "song.wav");
    WriteWav(dir / "music" / "other.wav");
    WriteWav(dir / "elsewhere" / "outside.wav");
    std::ofstream(dir / "music" / "fake.mp3") << "this is no song";
    fs::create_symlink(dir / "elsewhere" / "outside.wav", dir / "music" / "link.wav");
    engine::MusicFolder::SetOverride(dir / "music");

    GameObject* source = t.engine.CreateGameObject("MusicSelection");
    player = source->AddComponent<engine::AudioSource>();
    player->playOnAwake = false;
    panel = t.engine.CreateGameObject("Panel");
    panel->SetActive(false);
    songs = panel->AddComponent<LoadedSongs>();
    for (int i = 0; i < 4; ++i) {
      songs->songs1.push_back(engine::AudioClip::Create("Song " + std::to_string(i + 1), 30));
      songs->img.push_back(Child("Icon" + std::to_string(i))->AddComponent<engine::Image>());
      songs->imgBase.push_back(Child("Row" + std::to_string(i))->AddComponent<engine::Image>());
      songs->songTxt.push_back(Child("Title" + std::to_string(i))->AddComponent<engine::Text>());
    }
    songs->play = "play";
    songs->pause = "pause";
    songs->selectedGreen = "green";
    songs->UnselectedGrey = "grey";
    songs->playersong = player;
    sr = panel->AddComponent<MusicPlaySR>();
    sr->soundPlayer = player;
    sr->loadedsongObj = songs;
    notice = Child("TextCanvas");
    notice->SetActive(false);
    sr->textcanvas = notice;
    sr->nopermisisonTXT = Child("NoticeText")->AddComponent<engine::Text>();
    GameObject* ownerObj = t.engine.CreateGameObject("Controller");
    owner = ownerObj->AddComponent<FakeOwner>();
    owner->musciSRObj = sr;
    owner->textcanvas = notice;
    owner->loadingMusicObj = Child("LoadingMusic");
    owner->loadingMusicObj->SetActive(false);
    MusicPanelOwners::city = engine::Ref<engine::Component>(owner);
  }
  void TearDown() override {
    engine::MusicFolder::SetOverride({});
    Prefs::DeleteAll();
    fs::remove_all(dir);
  }
  static void WriteWav(const fs::path& p) {
    // 0.5 s of mono 16-bit silence at 22050 Hz.
    auto le = [](uint32_t v, int n) {
      std::string s;
      for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
      return s;
    };
    std::string data(22050, '\0');
    std::string body = "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) +
                       le(16, 2) + "data" + le(data.size(), 4) + data;
    std::ofstream(p, std::ios::binary) << "RIFF" + le(body.size(), 4) + body;
  }
  GameObject* Child(const std::string& name) { return t.engine.CreateGameObject(name, &panel->transform()); }
  void Start() {
    panel->SetActive(true);
    t.Frames(1);
  }
  // Icons and backgrounds of the four rows: 'P' a row marked playing, '-' idle.
  std::string Rows() const {
    std::string s;
    for (int i = 0; i < 4; ++i) {
      bool icon = songs->img[i]->sprite == "pause", base = songs->imgBase[i]->sprite == "green";
      s += icon && base ? 'P' : !icon && !base ? '-' : '?';
    }
    return s;
  }

  testing_support::TestEngine t;
  fs::path dir;
  engine::AudioSource* player = nullptr;
  GameObject* panel = nullptr;
  GameObject* notice = nullptr;
  LoadedSongs* songs = nullptr;
  MusicPlaySR* sr = nullptr;
  FakeOwner* owner = nullptr;
};

TEST_F(MusicPlayer, StartGivesTheFirstSongPausedAndTheTitles) {
  Start();
  ASSERT_TRUE(player->clip);
  EXPECT_EQ(player->clip->name(), "Song 1");
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(songs->songTxt[2]->text, "Song 3");
}

TEST_F(MusicPlayer, RowButtonsToggleTheirSongs) {
  struct Case {
    std::vector<std::string> presses;
    std::string rows;
    int playing;  // row playing, -1 none
  };
  const Case cases[] = {
      {{"play2"}, "-P--", 1},
      {{"play2", "play2"}, "----", -1},
      {{"play2", "play2", "play2"}, "-P--", 1},
      {{"play1", "play3"}, "--P-", 2},
      {{"play1", "play5"}, "P---", 0},
      {{"play1", "Play1"}, "P---", 0},
      {{"play4", "play1", "play4"}, "---P", 3},
  };
  Start();
  for (const Case& c : cases) {
    player->Stop();
    songs->SetTextValues();
    for (const auto& p : c.presses) {
      songs->PlaySongs1(p);
      t.Frames(1);
    }
    std::string what = ::testing::PrintToString(c.presses);
    EXPECT_EQ(Rows(), c.rows) << what;
    EXPECT_EQ(songs->PlayingRow(), c.playing) << what;
    EXPECT_EQ(player->isPlaying(), c.playing >= 0) << what;
  }
}

TEST_F(MusicPlayer, SetTextValuesShowsEveryRowIdleAndLeavesTheSong) {
  Start();
  songs->PlaySongs1("play3");
  songs->SetTextValues();
  EXPECT_EQ(Rows(), "----");
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(MusicPlayer, ARowWithoutASongIsCaughtAndLogged) {
  songs->songs1.resize(2);
  Start();
  songs->PlaySongs1("play4");
  EXPECT_TRUE(Logged("Exception occured"));
  EXPECT_EQ(songs->PlayingRow(), -1);
}

TEST_F(MusicPlayer, PathIsClearedOneSecondAfterStart) {
  Prefs::SetString("path", (dir / "music" / "song.wav").string());
  Start();
  t.Seconds(0.9f);
  EXPECT_NE(Prefs::GetString("path"), "");
  t.Seconds(0.2f);
  EXPECT_EQ(Prefs::GetString("path"), "");
}

TEST_F(MusicPlayer, DeviceSongsFromThePath) {
  struct Case {
    const char* what;
    std::string path, prevpath;
    bool plays;
    bool notice;
    const char* musicName;
  };
  const std::string music = (dir / "music").string();
  const Case cases[] = {
      {"a good file", music + "/song.wav", "", true, false, "song.wav"},
      {"the previous choice", music + "/song.wav", music + "/song.wav", false, false, ""},
      {"nothing chosen", "", "", false, false, ""},
      {"a missing file", music + "/gone.wav", "", false, true, ""},
      {"a fake song", music + "/fake.mp3", "", false, true, ""},
      {"a folder", music + "/folder.wav", "", false, true, ""},
      {"outside the music folder", (dir / "elsewhere" / "outside.wav").string(), "", false, true, ""},
      {"out through ..", music + "/../elsewhere/outside.wav", "", false, true, ""},
      {"a link out of the folder", music + "/link.wav", "", false, true, ""},
      {"a relative name", "song.wav", "", false, true, ""},
  };
  Start();
  t.Seconds(1.1f);
  for (const Case& c : cases) {
    player->Stop();
    player->clip = nullptr;
    notice->SetActive(false);
    Prefs::SetString("MusicName", "");
    Prefs::SetString("prevpath", c.prevpath);
    Prefs::SetString("path", c.path);
    sr->ChooseMusictoPlay();
    sr->isfilecloseed = sr->songLoaded();  // as the picker does after a choice
    t.Seconds(1.9f);
    EXPECT_FALSE(player->isPlaying()) << c.what << ": not before 2 s";
    t.Seconds(0.2f);
    EXPECT_EQ(player->isPlaying(), c.plays) << c.what;
    EXPECT_EQ(notice->activeSelf(), c.notice) << c.what;
    if (c.notice) EXPECT_EQ(sr->nopermisisonTXT->text, MusicPlaySR::kCannotPlay) << c.what;
    EXPECT_EQ(Prefs::GetString("MusicName"), c.musicName) << c.what;
    EXPECT_TRUE(Logged("path string::" + c.path)) << c.what;
  }
}

TEST_F(MusicPlayer, ThePickerListsTheFolderAndArmsTheCloseButton) {
  GameObject* closeObj = Child("Close");
  auto* closeButton = closeObj->AddComponent<engine::Button>();
  closeObj->AddComponent<CloseBtn>()->m_YourFirstButton = closeButton;
  GameObject* pickerObj = Child("Picker");
  auto* picker = pickerObj->AddComponent<SongPicker>();
  for (int i = 0; i < 4; ++i) {
    GameObject* row = t.engine.CreateGameObject("Row", &pickerObj->transform());
    picker->rows.push_back(row->AddComponent<engine::Button>());
    picker->rowTexts.push_back(row->AddComponent<engine::Text>());
  }
  Start();
  t.Seconds(1.1f);
  EXPECT_EQ(owner->playmusicBtn.get(), closeButton) << "the close button registers itself";
  EXPECT_FALSE(closeButton->interactable);
  picker->Open();
  // Files are listed by their names; folders are not.
  EXPECT_EQ(picker->rowTexts[0]->text, "fake.mp3");
  EXPECT_EQ(picker->rowTexts[1]->text, "link.wav");
  picker->Choose(1);
  EXPECT_TRUE(notice->activeSelf()) << "a link out of the music folder is not played";
  EXPECT_FALSE(closeButton->interactable);
  notice->SetActive(false);
  picker->Open();
  EXPECT_EQ(picker->rowTexts[3]->text, "song.wav");
  picker->Choose(3);
  EXPECT_FALSE(pickerObj->activeSelf());
  EXPECT_TRUE(closeButton->interactable);
  EXPECT_EQ(Prefs::GetString("path"), (dir / "music" / "song.wav").string());
  closeButton->Press();
  EXPECT_EQ(owner->closes, 1);
  EXPECT_TRUE(Logged("You have clicked the button!"));
  EXPECT_TRUE(owner->loadingMusicObj->activeSelf());
  t.Seconds(2.2f);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->clip->name(), "song.wav");
  EXPECT_FALSE(owner->loadingMusicObj->activeSelf()) << "the overlay goes once the song starts";
}

TEST_F(MusicPlayer, ThePickerWaitsForTheStoragePermission) {
  struct Case {
    PermissionAnswer storage;
    const char* status;  // after the answer
    bool listed;
  };
  const Case cases[] = {{PermissionAnswer::Allow, "", true},
                        {PermissionAnswer::Deny, SongPicker::kNoAccess, false},
                        {PermissionAnswer::Never, SongPicker::kNoAccess, false}};
  GameObject* pickerObj = Child("Picker");
  auto* picker = pickerObj->AddComponent<SongPicker>();
  GameObject* row = t.engine.CreateGameObject("Row", &pickerObj->transform());
  picker->rows.push_back(row->AddComponent<engine::Button>());
  picker->statusText = t.engine.CreateGameObject("Status", &pickerObj->transform())->AddComponent<engine::Text>();
  Start();
  for (const Case& c : cases) {
    Permissions::SetAnswer(Permission::Storage, c.storage);
    picker->Open();
    EXPECT_EQ(picker->statusText->text, SongPicker::kNoAccess) << "the answer comes a frame later";
    t.Frames(2);
    EXPECT_EQ(!picker->songs().empty(), c.listed) << static_cast<int>(c.storage);
    if (*c.status) EXPECT_EQ(picker->statusText->text, c.status);
    else EXPECT_EQ(picker->statusText->text, "music") << "the header names the folder, not its whole path";
  }
}

TEST_F(MusicPlayer, ThePickerPagesThroughABigFolder) {
  for (int i = 0; i < 6; ++i) WriteWav(dir / "music" / ("track" + std::to_string(i) + ".wav"));
  // fake.mp3, link.wav, other.wav, song.wav, track0..track5: ten songs, four rows a page.
  GameObject* pickerObj = Child("Picker");
  auto* picker = pickerObj->AddComponent<SongPicker>();
  for (int i = 0; i < 4; ++i) {
    GameObject* row = t.engine.CreateGameObject("Row", &pickerObj->transform());
    picker->rows.push_back(row->AddComponent<engine::Button>());
    picker->rowTexts.push_back(row->AddComponent<engine::Text>());
  }
  picker->prevButton = t.engine.CreateGameObject("Prev", &pickerObj->transform())->AddComponent<engine::Button>();
  picker->nextButton = t.engine.CreateGameObject("Next", &pickerObj->transform())->AddComponent<engine::Button>();
  Start();
  t.Seconds(1.1f);
  auto shown = [&] {
    std::string s;
    for (auto& r : picker->rows) s += r->gameObject().activeSelf() ? '#' : '.';
    s += picker->prevButton->gameObject().activeSelf() ? 'P' : '-';
    s += picker->nextButton->gameObject().activeSelf() ? 'N' : '-';
    return s;
  };
  picker->Open();
  EXPECT_EQ(shown(), "####-N");
  picker->NextPage();
  EXPECT_EQ(shown(), "####PN");
  EXPECT_EQ(picker->rowTexts[0]->text, "track0.wav");
  picker->NextPage();
  EXPECT_EQ(shown(), "##..P-");
  picker->NextPage();
  EXPECT_EQ(shown(), "##..P-") << "no page after the last";
  picker->Choose(2);
  EXPECT_EQ(Prefs::GetString("path"), "") << "an empty row chooses nothing";
  picker->Choose(1);
  EXPECT_EQ(Prefs::GetString("path"), (dir / "music" / "track5.wav").string());
  EXPECT_EQ(Prefs::GetString("MusicName"), "track5.wav");
}

TEST_F(MusicPlayer, ResetTakesTheChoiceBack) {
  GameObject* closeObj = Child("Close");
  auto* closeButton = closeObj->AddComponent<engine::Button>();
  GameObject* resetObj = Child("Reset");
  auto* resetButton = resetObj->AddComponent<engine::Button>();
  resetObj->AddComponent<ResetBtn>()->m_YourFirstButton = resetButton;
  owner->playmusicBtn = closeButton;
  Start();
  notice->SetActive(true);
  sr->isfilecloseed = true;
  resetButton->Press();
  EXPECT_FALSE(closeButton->interactable);
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_FALSE(sr->isfilecloseed);
}

TEST(MusicPanelOwners, TheActiveControllerFollowsTheMode) {
  testing_support::TestEngine t;
  engine::RunStatics::ResetAll();
  Prefs::DeleteAll();
  FakeOwner* city = t.engine.CreateGameObject("City")->AddComponent<FakeOwner>();
  FakeOwner* mission = t.engine.CreateGameObject("Mission")->AddComponent<FakeOwner>();
  FakeOwner* free = t.engine.CreateGameObject("Free")->AddComponent<FakeOwner>();
  MusicPanelOwners::city = engine::Ref<engine::Component>(city);
  MusicPanelOwners::mission = engine::Ref<engine::Component>(mission);
  MusicPanelOwners::freeDrive = engine::Ref<engine::Component>(free);
  struct Case {
    int cityMode;
    const char* mode;
    IMusicPanelOwner* want;
  };
  const Case cases[] = {{1, "Free", city},         {4, "", city},         {0, "Challange", city},
                        {5, "Challange", mission}, {5, "Free", free},     {5, "challange", nullptr},
                        {5, "", nullptr},          {6, "Challange", nullptr}, {7, "Free", nullptr}};
  for (const Case& c : cases) {
    Prefs::SetInt("CityMode", c.cityMode);
    Prefs::SetString("MODE", c.mode);
    EXPECT_EQ(MusicPanelOwners::Active(), c.want) << c.cityMode << " " << c.mode;
  }
  Prefs::SetInt("CityMode", 5);
  Prefs::SetString("MODE", "Free");
  t.engine.DestroyImmediate(&free->gameObject());
  EXPECT_EQ(MusicPanelOwners::Active(), nullptr) << "a destroyed controller is not reached";
  Prefs::DeleteAll();
}

// ---- the permission panel

class PermissionPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RunStatics::ResetAll();
    Prefs::DeleteAll();
    RegisterCityComponents();
    engine::Time::SetTimeScale(1);
  }
  void TearDown() override { Prefs::DeleteAll(); }

  // A level's panel, switched on; its start runs on the next frame.
  Permission_Adder* Level(bool panelShown = true) {
    GameObject* root = t.engine.CreateGameObject("Permissions");
    root->SetActive(false);
    GameObject* panel = t.engine.CreateGameObject("Panel", &root->transform());
    panel->SetActive(panelShown);
    auto* adder = root->AddComponent<Permission_Adder>();
    adder->permissionInterface = panel;
    adder->debugText = t.engine.CreateGameObject("Status", &panel->transform())->AddComponent<engine::Text>();
    root->SetActive(true);
    t.Frames(1);
    return adder;
  }
  static std::string Status(Permission_Adder* a) { return a->debugText->text; }
  static bool PanelShown(Permission_Adder* a) { return a->permissionInterface->activeSelf(); }

  testing_support::TestEngine t;
};

TEST_F(PermissionPanel, AllGrantedRunsTheChainHalfASecondApartWithoutDialogs) {
  Permission_Adder* a = Level();
  EXPECT_FALSE(PanelShown(a)) << "nothing to ask";
  EXPECT_TRUE(a->isAllPermissionGiven);
  a->RequestPermissionES();
  EXPECT_EQ(Status(a), "WRITE_EXTERNAL permission already added!");
  t.Seconds(0.45f);
  EXPECT_EQ(Status(a), "WRITE_EXTERNAL permission already added!");
  t.Seconds(0.1f);
  EXPECT_EQ(Status(a), "CALL_PHONE permission already added!");
  t.Seconds(0.5f);
  EXPECT_EQ(Status(a), "ACCESS_FINE_LOCATION permission already added!");
  EXPECT_EQ(Prefs::GetInt("PermissionsAsked"), 0);
  t.Seconds(0.5f);
  EXPECT_EQ(Prefs::GetInt("PermissionsAsked"), 1);
  EXPECT_TRUE(Permissions::dialogs().empty());
}

TEST_F(PermissionPanel, AnswersLeadThroughTheChain) {
  struct Case {
    const char* what;
    PermissionAnswer storage, phone, location;
    std::vector<Permission> dialogs;
    const char* neverKey;  // the record set, or none
  };
  using A = PermissionAnswer;
  const Case cases[] = {
      {"all allowed", A::Allow, A::Allow, A::Allow, {Permission::Storage, Permission::Phone, Permission::Location}, nullptr},
      {"storage denied", A::Deny, A::Granted, A::Allow, {Permission::Storage, Permission::Location}, nullptr},
      {"storage refused for good", A::Never, A::Allow, A::Allow, {Permission::Storage}, "neverask"},
      {"phone refused for good", A::Granted, A::Never, A::Allow, {Permission::Phone}, "neveraskPhone"},
      {"location refused for good", A::Deny, A::Deny, A::Never,
       {Permission::Storage, Permission::Phone, Permission::Location}, "neveraskLocation"},
  };
  for (const Case& c : cases) {
    engine::RunStatics::ResetAll();
    Prefs::DeleteAll();
    Permissions::ClearDialogs();
    Permissions::SetAnswer(Permission::Storage, c.storage);
    Permissions::SetAnswer(Permission::Phone, c.phone);
    Permissions::SetAnswer(Permission::Location, c.location);
    Permission_Adder* a = Level();
    EXPECT_TRUE(PanelShown(a)) << c.what << ": the first run meets the panel";
    a->RequestPermissionES();
    t.Seconds(3);
    EXPECT_EQ(Permissions::dialogs(), c.dialogs) << c.what;
    EXPECT_EQ(Prefs::GetInt("PermissionsAsked"), 1) << c.what;
    EXPECT_FALSE(PanelShown(a)) << c.what;
    for (const char* key : {"neverask", "neveraskPhone", "neveraskLocation"})
      EXPECT_EQ(Prefs::GetInt(key), c.neverKey && std::string(key) == c.neverKey ? 1 : 0) << c.what << " " << key;
    t.engine.DestroyImmediate(&a->gameObject());
  }
}

TEST_F(PermissionPanel, ARefusalForGoodOfAnyPermissionKeepsThePanelHiddenInLaterRuns) {
  for (const char* key : {"neverask", "neveraskPhone", "neveraskLocation"}) {
    engine::RunStatics::ResetAll();
    Prefs::DeleteAll();
    Permissions::SetAnswer(Permission::Storage, PermissionAnswer::Deny);
    Permissions::SetAnswer(Permission::Phone, PermissionAnswer::Deny);
    Permissions::SetAnswer(Permission::Location, PermissionAnswer::Deny);
    Prefs::SetInt(key, 1);
    Permission_Adder* a = Level(/*panelShown=*/false);
    EXPECT_FALSE(PanelShown(a)) << key;
    t.engine.DestroyImmediate(&a->gameObject());
  }
}

TEST_F(PermissionPanel, TheStatusLineStartsWithStorageTheFirstPermissionAsked) {
  struct Case {
    const char* what;
    PermissionAnswer storage, location;
    const char* status;
  };
  const Case cases[] = {
      {"storage not given, location given", PermissionAnswer::Deny, PermissionAnswer::Granted, ""},
      {"storage given", PermissionAnswer::Granted, PermissionAnswer::Granted, "WRITE_EXTERNAL permission already added!"},
  };
  for (const Case& c : cases) {
    engine::RunStatics::ResetAll();
    Permissions::SetAnswer(Permission::Storage, c.storage);
    Permissions::SetAnswer(Permission::Phone, PermissionAnswer::Granted);
    Permissions::SetAnswer(Permission::Location, c.location);
    Permission_Adder* a = Level();
    EXPECT_EQ(Status(a), c.status) << c.what;
    t.engine.DestroyImmediate(&a->gameObject());
  }
}

TEST_F(PermissionPanel, ShownOnceARun) {
  Permissions::SetAnswer(Permission::Phone, PermissionAnswer::Deny);
  Permission_Adder* first = Level();
  EXPECT_TRUE(PanelShown(first));
  t.engine.DestroyImmediate(&first->gameObject());
  Permission_Adder* second = Level();
  EXPECT_FALSE(PanelShown(second)) << "a second level start in the run";
}

TEST_F(MusicPlayer, OnlyAStorageRefusalShowsTheStorageNotice) {
  struct Case {
    const char* what;
    PermissionAnswer storage;
    const char* key;
    bool notice;
  };
  const Case cases[] = {
      {"phone refused for good, storage granted", PermissionAnswer::Granted, "neveraskPhone", false},
      {"location refused for good, storage granted", PermissionAnswer::Granted, "neveraskLocation", false},
      {"storage refused for good earlier, since granted", PermissionAnswer::Granted, "neverask", false},
      {"storage refused for good", PermissionAnswer::Never, "neverask", true},
      {"storage denied once", PermissionAnswer::Deny, "", false},
  };
  Start();
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    notice->SetActive(false);
    Permissions::SetAnswer(Permission::Storage, c.storage);
    if (*c.key) Prefs::SetInt(c.key, 1);
    sr->SetMusicPath1();
    t.Frames(2);
    EXPECT_EQ(notice->activeSelf(), c.notice) << c.what;
    if (c.notice) EXPECT_EQ(sr->nopermisisonTXT->text, MusicPlaySR::kNoPermission) << c.what;
  }
}

TEST_F(MusicPlayer, AStorageRefusalForGoodIsRecorded) {
  Start();
  Permissions::SetAnswer(Permission::Storage, PermissionAnswer::Never);
  sr->SetMusicPath1();
  EXPECT_FALSE(notice->activeSelf()) << "the answer comes later";
  t.Frames(1);
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(Prefs::GetInt("neverask"), 1);
  EXPECT_EQ(Prefs::GetInt("neveraskPhone"), 0);
}

}  // namespace

TEST(SongPickerNames, LongNamesAreCutInTheMiddleWithoutSplittingACharacter) {
  struct Case {
    const char* name;
    size_t max;
    const char* shown;
  };
  const Case cases[] = {
      {"song.wav", 36, "song.wav"},
      {"", 36, ""},
      {"abcdefghij.mp3", 14, "abcdefghij.mp3"},         // exactly the budget
      {"abcdefghijk.mp3", 14, "abcdefghi\u2026.mp3"},   // one over: start, ellipsis, extension
      {"A very long song name from a live concert - remastered 2009.mp3", 36,
       "A very long song name fr\u2026ed 2009.mp3"},
      // Two-byte and three-byte characters count once and are never cut through.
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.ogg", 8, "\u00e9\u00e9\u00e9\u00e9\u00e9\u2026gg"},
      {"\u65e5\u672c\u8a9e\u306e\u6b4c\u306e\u540d\u524d.mp3", 7, "\u65e5\u672c\u8a9e\u306e\u2026p3"},
      // Bytes that are no UTF-8 each count as one character and are kept as they are.
      {"\x80\x80\x80\x80\x80\x80", 4, "\x80\x80\u2026\x80"},
      // A sequence cut short: each of its bytes is a character of its own.
      {"ab\xe6\x97", 4, "ab\xe6\x97"},
      {"ab\xe6\x97" "cdef", 5, "ab\xe6\u2026f"},
      {"abcdef", 1, "\u2026"},
      {"abcdef", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SongPicker::FitName(c.name, c.max), c.shown) << c.name << " in " << c.max;
}

TEST(SongPickerNames, TheHeaderShowsTheFoldersOwnName) {
  EXPECT_EQ(SongPicker::FolderName("/home/player/Music"), "Music");
  EXPECT_EQ(SongPicker::FolderName("/home/player/My Songs/"), "My Songs");
  EXPECT_EQ(SongPicker::FolderName("/"), "/");
}
