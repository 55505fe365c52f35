#include "game/city/LevelManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Math.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/services/AdSteps.h"
#include "game/services/NativeAds.h"
#include "game/shared/BackKey.h"
#include "game/shared/SceneLoader.h"
#include "game/city/FinishLine.h"
#include "game/music/LoadedSongs.h"
#include "game/music/MusicPlaySR.h"
#include "game/city/SceneSwitches.h"
#include "game/shared/PlayBackGroundMusic.h"
#include "game/shared/SoundController.h"

using engine::GameObject;
using engine::Log;
using engine::Prefs;
using driving::BackSound;
using driving::ClickSound;
using driving::Show;
using driving::Shown;
using driving::ShowAll;

namespace {

const bool kResetStatics = (engine::RunStatics::Register([] {
                              LevelManager::StaticInstance.Reset();
                              LevelManager::isFromPlayMenu = false;
                            }),
                            true);
const bool kPublishRunningLevel =
    (CityLevels::running = []() -> ICityLevel* { return LevelManager::StaticInstance.get(); }, true);

// Traffic further than this from the car is switched off; pedestrians at the smaller distance.
constexpr float kTrafficRange = 400.f;
constexpr float kPedestrianRange = 200.f;

// Plays a source, resuming it where it stands when it was paused.
void PlayOrResume(engine::AudioSource& source) {
  if (source.isPaused()) source.UnPause();
  else source.Play();
}

// The entry `index` of a scene list, or null with one error naming the list.
template <typename T>
T* Entry(const std::vector<engine::Ref<T>>& list, int index, const char* listName) {
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) {
    Log::Error("LevelManager: {} has no entry {} (it has {})", listName, index, list.size());
    return nullptr;
  }
  return list[static_cast<size_t>(index)].get();
}

}  // namespace

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
  t.Field("Tutorial", &LevelManager::Tutorial)
      .Field("levcomptObj", &LevelManager::levcomptObj)
      .Field("pauseMenuObj", &LevelManager::pauseMenuObj)
      .Field("levFailedObjwithContinue", &LevelManager::levFailedObjwithContinue)
      .Field("levFailedObj2", &LevelManager::levFailedObj2)
      .Field("buttonsLevFailed", &LevelManager::buttonsLevFailed)
      .Field("FreeFailwithContinue", &LevelManager::FreeFailwithContinue)
      .Field("FreeFail2", &LevelManager::FreeFail2)
      .Field("Controller", &LevelManager::Controller)
      .Field("loadingObj", &LevelManager::loadingObj)
      .Field("SettingMenuObj", &LevelManager::SettingMenuObj)
      .Field("carAIZone1", &LevelManager::carAIZone1)
      .Field("MusicON", &LevelManager::MusicON)
      .Field("MusicOFF", &LevelManager::MusicOFF)
      .Field("vehicleON", &LevelManager::vehicleON)
      .Field("vehicleOFF", &LevelManager::vehicleOFF)
      .Field("wheelSteerON", &LevelManager::wheelSteerON)
      .Field("wheelSteerOFF", &LevelManager::wheelSteerOFF)
      .Field("ArrowSteerON", &LevelManager::ArrowSteerON)
      .Field("ArrowSteerOFF", &LevelManager::ArrowSteerOFF)
      .Field("AllCars", &LevelManager::AllCars)
      .Field("ArrivalLevels", &LevelManager::ArrivalLevels)
      .Field("CheckPTLevels", &LevelManager::CheckPTLevels)
      .Field("ParkingLevels", &LevelManager::ParkingLevels)
      .Field("checkPTManagerObj", &LevelManager::checkPTManagerObj)
      .Field("checkPTManagerObjParking", &LevelManager::checkPTManagerObjParking)
      .Field("PlayerPosArrival", &LevelManager::PlayerPosArrival)
      .Field("PlayerPosCheckPT", &LevelManager::PlayerPosCheckPT)
      .Field("PlayerPosParking", &LevelManager::PlayerPosParking)
      .Field("PlayerPosFree", &LevelManager::PlayerPosFree)
      .Field("speedtxt", &LevelManager::speedtxt)
      .Field("speedtxt2", &LevelManager::speedtxt2)
      .Field("AllStars", &LevelManager::AllStars)
      .Field("finishTXT", &LevelManager::finishTXT)
      .Field("jobdoneTXTObj", &LevelManager::jobdoneTXTObj)
      .Field("Jobsdone", &LevelManager::Jobsdone)
      .Field("Bonusvalue", &LevelManager::Bonusvalue)
      .Field("roadblocks", &LevelManager::roadblocks)
      .Field("besttimeUI", &LevelManager::besttimeUI)
      .Field("FreemodeTimer", &LevelManager::FreemodeTimer)
      .Field("MinimapObj", &LevelManager::MinimapObj)
      .Field("LevelDist", &LevelManager::LevelDist)
      .Field("ArrivalHelp", &LevelManager::ArrivalHelp)
      .Field("CheckPTHelp", &LevelManager::CheckPTHelp)
      .Field("ArrowObjARR", &LevelManager::ArrowObjARR)
      .Field("ArrowObjCK", &LevelManager::ArrowObjCK)
      .Field("dbrewardBtn", &LevelManager::dbrewardBtn)
      .Field("levelBtnImg", &LevelManager::levelBtnImg)
      .Field("modeSP", &LevelManager::modeSP)
      .Field("HealthBase", &LevelManager::HealthBase)
      .Field("ResetButton", &LevelManager::ResetButton)
      .Field("HeathBar", &LevelManager::HeathBar)
      .Field("DistanceValue", &LevelManager::DistanceValue)
      .Field("CashValue", &LevelManager::CashValue)
      .Field("FreePrompt", &LevelManager::FreePrompt)
      .Field("GiftSet", &LevelManager::GiftSet)
      .Field("LevelButton", &LevelManager::LevelButton)
      .Field("musicCanvas", &LevelManager::musicCanvas)
      .Field("musictutorial", &LevelManager::musictutorial)
      .Field("textcanvas", &LevelManager::textcanvas)
      .Field("loadingMusicObj", &LevelManager::loadingMusicObj)
      .Field("musciSRObj", &LevelManager::musciSRObj)
      .Field("loadedsongObj", &LevelManager::loadedsongObj)
      .Field("NextBtnquickmode", &LevelManager::NextBtnquickmode)
      .Field("mobileButtonScript", &LevelManager::mobileButtonScript)
      .Field("vehicleCamObj", &LevelManager::vehicleCamObj)
      .Field("taptoMAp", &LevelManager::taptoMAp)
      .Field("playpauseBtn", &LevelManager::playpauseBtn)
      .Field("play", &LevelManager::play)
      .Field("pause", &LevelManager::pause)
      .Field("playpause", &LevelManager::playpause)
      .Field("GiftIcon", &LevelManager::GiftIcon)
      .Field("doublerdfreemodeBtn", &LevelManager::doublerdfreemodeBtn)
      .Field("CrashDialog", &LevelManager::CrashDialog)
      .Field("healthItemsArrival", &LevelManager::healthItemsArrival)
      .Field("healthItemsCheckPoint", &LevelManager::healthItemsCheckPoint)
      .Field("levelPauseButton", &LevelManager::levelPauseButton)
      .Field("levelFailFade", &LevelManager::levelFailFade)
      .Field("rewardedAdsObj", &LevelManager::rewardedAdsObj)
      .Handler("PauseMenu1", &LevelManager::PauseMenu1)
      .Handler("ResumeMenu", &LevelManager::ResumeMenu)
      .Handler("PausetoHome", &LevelManager::PausetoHome)
      .Handler("ToLevelPage", &LevelManager::ToLevelPage)
      .Handler("toHideControllMenu", &LevelManager::toHideControllMenu)
      .Handler("toShowHideenControllMenu", &LevelManager::toShowHideenControllMenu)
      .Handler("ReadytoStartMenu", &LevelManager::ReadytoStartMenu)
      .Handler("OFFReminder", &LevelManager::OFFReminder)
      .Handler("TurnOffTut", &LevelManager::TurnOffTut)
      .Handler("OKFor_mapPrompt", &LevelManager::OKFor_mapPrompt)
      .Handler("OptionMenu", &LevelManager::OptionMenu)
      .Handler("ControllMenu", &LevelManager::ControllMenu)
      .Handler("RePositionPlayer", &LevelManager::RePositionPlayer)
      .Handler("gameSoundToOFF", &LevelManager::gameSoundToOFF)
      .Handler("gameSoundToON", &LevelManager::gameSoundToON)
      .Handler("vehicleSoundToOFF", &LevelManager::vehicleSoundToOFF)
      .Handler("vehicleSoundToON", &LevelManager::vehicleSoundToON)
      .Handler("musicWork", &LevelManager::musicWork)
      .Handler("musicBAcktoGamePlay", &LevelManager::musicBAcktoGamePlay)
      .Handler("PlaySelectedMusic1", &LevelManager::PlaySelectedMusic1)
      .Handler("playpauseSelection", &LevelManager::playpauseSelection)
      .Handler("DecreaseHealth", &LevelManager::DecreaseHealth)
      .Handler("OnClickButtonRevive", &LevelManager::OnClickButtonRevive)
      .Handler("OnClickButtonRetry", &LevelManager::OnClickButtonRetry)
      .Handler("OnClickButtonHome", &LevelManager::OnClickButtonHome)
      .Handler("ResumeCrashedMenu", &LevelManager::ResumeCrashedMenu)
      .Handler("LevelCompleteMenu", &LevelManager::LevelCompleteMenu)
      .Handler("DonotContinue", &LevelManager::DonotContinue)
      .Handler("NextLev", &LevelManager::NextLev)
      .Handler("RetryLev", &LevelManager::RetryLev)
      .Handler("BacktoHome", &LevelManager::BacktoHome)
      .Handler("LevComptBacktoHome", &LevelManager::LevComptBacktoHome)
      .Handler("DoubleRewardShow", &LevelManager::DoubleRewardShow)
      .Handler("DoNotContinueFreeMode", &LevelManager::DoNotContinueFreeMode)
      .Handler("ContinueFreeMode", &LevelManager::ContinueFreeMode)
      .Handler("DoubleRewardFree", &LevelManager::DoubleRewardFree);
}

// ---- Creation: mode, car, help panel, level ----

void LevelManager::Awake() {
  if (!StaticInstance) StaticInstance = this;
  MusicPanelOwners::city = engine::Ref<engine::Component>(this);
  isReadytoGo = false;
  Show(musicCanvas, false);
  Show(playpause, false);

  SetUpMode(Prefs::GetInt("CityMode"));
  startTime = engine::Time::time();
  SetUpCar();
  SetUpHelpPanel();
  SetUpLevel();

  const bool musicOff = Prefs::GetInt("GMusic") == 1;
  Show(MusicOFF, musicOff);
  Show(MusicON, !musicOff);
  const bool vehicleSoundOff = Prefs::GetInt("VSound") == 1;
  Show(vehicleOFF, vehicleSoundOff);
  Show(vehicleON, !vehicleSoundOff);
}

void LevelManager::SetUpMode(int cityMode) {
  auto careerSpeedBoxes = [this] {
    if (engine::Text* t = speedtxt.get()) {
      if (engine::Transform* box = t->transform().parent()) box->gameObject().SetActive(true);
    }
    if (engine::Text* t = speedtxt2.get()) {
      if (engine::Transform* box = t->transform().parent()) box->gameObject().SetActive(false);
    }
  };
  auto careerHud = [this] {
    Show(HealthBase, true);
    Show(ResetButton, true);
    Show(GiftIcon, false);
  };
  switch (cityMode) {
    case 1:
      playmode = PlayMode::Arrivial;
      careerHud();
      careerSpeedBoxes();
      break;
    case 2:
      playmode = PlayMode::Checkpoint;
      careerHud();
      break;
    case 3:
      playmode = PlayMode::Parking;
      if (engine::Image* img = levelBtnImg.get()) img->SetSprite(modeSP);
      careerHud();
      careerSpeedBoxes();
      break;
    case 4: {
      playmode = PlayMode::FreeMode;
      Show(LevelButton, false);
      Show(GiftIcon, true);
      if (engine::Text* t = speedtxt.get()) {
        if (engine::Transform* box = t->transform().parent()) box->gameObject().SetActive(false);
      }
      if (engine::Text* t = speedtxt2.get()) {
        if (engine::Transform* box = t->transform().parent()) box->gameObject().SetActive(true);
      }
      if (Prefs::GetInt("CityFreePrompt") == 0) {
        Prefs::SetInt("CityFreePrompt", 1);
        Show(FreePrompt, true);
      }
      Show(GiftSet, true);
      Show(besttimeUI, false);
      Show(FreemodeTimer, true);
      Show(HealthBase, true);
      Show(ResetButton, false);
      break;
    }
    default:
      break;
  }
}

void LevelManager::SetUpCar() {
  if (AllCars.empty()) {
    Log::Error("LevelManager: AllCars is empty, there is no car to drive");
    return;
  }
  const int stored = Prefs::GetInt("CarID");
  const int last = static_cast<int>(AllCars.size()) - 1;
  const int carId = std::clamp(stored, 0, last);
  if (carId != stored) Log::Error("LevelManager: \"CarID\" {} is outside 0..{}; car {} is used", stored, last, carId);
  ShowAll(AllCars, false);
  GameObject* car = AllCars[static_cast<size_t>(carId)].get();
  if (!car) {
    Log::Error("LevelManager: AllCars has no car at {}", carId);
    return;
  }
  car->SetActive(true);
  playerCar = &car->transform();
}

void LevelManager::SetUpHelpPanel() {
  const char* key = nullptr;
  ObjRef panel;
  switch (playmode) {
    case PlayMode::Arrivial:
      key = "ArrivalHelp";
      panel = ArrivalHelp;
      break;
    case PlayMode::Checkpoint:
      key = "CheckPTHelp";
      panel = CheckPTHelp;
      break;
    case PlayMode::Parking:
      // The Parking levels with checkpoints explain themselves like the CheckPoint levels.
      if (Prefs::GetInt("ParkingLevelID") > 4) {
        key = "CheckPTHelp";
        panel = CheckPTHelp;
      } else {
        key = "ArrivalHelp";
        panel = ArrivalHelp;
      }
      break;
    default:
      return;
  }
  if (Prefs::GetInt(key) == 1) {
    Show(panel, false);
    isReadytoGo = true;
  } else {
    Show(panel, true);
  }
}

std::string LevelManager::LevelIdKey() const {
  switch (playmode) {
    case PlayMode::Arrivial: return "ArrivalLevelID";
    case PlayMode::Checkpoint: return "CkPointLevelID";
    case PlayMode::Parking: return "ParkingLevelID";
    default: return {};
  }
}

int LevelManager::LevelId() const {
  const std::string key = LevelIdKey();
  return key.empty() ? 0 : Prefs::GetInt(key);
}

const LevelManager::ObjList* LevelManager::CurrentLevels() const {
  switch (playmode) {
    case PlayMode::Arrivial: return &ArrivalLevels;
    case PlayMode::Checkpoint: return &CheckPTLevels;
    case PlayMode::Parking: return &ParkingLevels;
    default: return nullptr;
  }
}

bool LevelManager::HasCurrentLevel() const {
  const ObjList* levels = CurrentLevels();
  const int id = LevelId();
  return levels && id >= 0 && id < static_cast<int>(levels->size()) && (*levels)[static_cast<size_t>(id)];
}

void LevelManager::SetUpLevel() {
  if (playmode == PlayMode::FreeMode) {
    isReadytoGo = true;
    return;
  }
  if (playmode == PlayMode::Parking) Show(NextBtnquickmode, false);
  const ObjList* levels = CurrentLevels();
  if (!levels) return;
  const int id = LevelId();
  if (!HasCurrentLevel()) {
    Log::Error("LevelManager: \"{}\" is {}, but the scene has no level object for it ({} levels)", LevelIdKey(), id,
               levels->size());
    return;
  }
  GameObject& level = *(*levels)[static_cast<size_t>(id)];
  level.SetActive(true);
  targetPosition = level.transform().position();
  switch (playmode) {
    case PlayMode::Arrivial:
      if (GameObject* items = Entry(healthItemsArrival, id, "healthItemsArrival")) items->SetActive(true);
      if (id >= 3 && id <= 9) {
        if (GameObject* block = Entry(roadblocks, id - 3, "roadblocks")) block->SetActive(true);
      }
      break;
    case PlayMode::Checkpoint:
      if (GameObject* items = Entry(healthItemsCheckPoint, id, "healthItemsCheckPoint")) items->SetActive(true);
      Show(checkPTManagerObj, true);
      break;
    case PlayMode::Parking:
      if (id > 4) Show(checkPTManagerObjParking, true);
      break;
    default:
      break;
  }
}

// ---- Scene start ----

void LevelManager::Start() {
  isFromPlayMenu = true;
  canCountTime = true;
  engine::AudioListener::SetVolume(1);
  if (Prefs::GetInt("CityMode") != 3) Show(levelPauseButton, true);
  Prefs::SetInt("playcount", engine::SaturatingAdd(Prefs::GetInt("playcount"), 1));
  Show(Tutorial, false);

  HandCarToVehicleKit();
  updateManage = false;
  ApplyControlScheme(Prefs::GetInt("controll"));
  BindPlayerController();
  PlaceCarAtStart();

  if (GameObject* music = GameObject::Find("Music")) Bgmusic = music->GetComponent<engine::AudioSource>();
  if (GameObject* song = GameObject::Find("MusicSelection")) selectedMusic = song->GetComponent<engine::AudioSource>();
  gameFinishedObj = finishlineObj = engine::FindObjectOfType<FinishLine>();
}

void LevelManager::ApplyControlScheme(int scheme) {
  if (scheme != 1 && scheme != 2) return;
  const bool wheel = scheme == 2;
  if (engine::VehicleTouchControls* controls = mobileButtonScript.get())
    controls->ChangeController(wheel ? static_cast<int>(engine::TouchScheme::SteeringWheel)
                                     : static_cast<int>(engine::TouchScheme::Arrows));
  Show(wheelSteerON, wheel);
  Show(ArrowSteerOFF, wheel);
  Show(wheelSteerOFF, !wheel);
  Show(ArrowSteerON, !wheel);
}

void LevelManager::PlaceCarAtStart() {
  engine::Transform* car = playerCar.get();
  if (!car) return;
  // A level id without a level was reported at creation.
  if (playmode != PlayMode::FreeMode && !HasCurrentLevel()) return;
  engine::Transform* start = nullptr;
  const int id = LevelId();
  switch (playmode) {
    case PlayMode::Arrivial: start = Entry(PlayerPosArrival, id, "PlayerPosArrival"); break;
    case PlayMode::Checkpoint: start = Entry(PlayerPosCheckPT, id, "PlayerPosCheckPT"); break;
    case PlayMode::Parking: start = Entry(PlayerPosParking, id, "PlayerPosParking"); break;
    // Entry 0 of the free-drive points is not a start point.
    case PlayMode::FreeMode: start = Entry(PlayerPosFree, engine::Random::Range(1, 7), "PlayerPosFree"); break;
    default: break;
  }
  if (!start) return;
  car->SetPosition(start->position());
  car->SetEulerAngles(start->eulerAngles());
}

// ---- Frame and physics step ----

void LevelManager::Update() {
  timeShowInterCountDown += engine::Time::deltaTime();
  if (BackKey::Pressed()) HandleBackKey();
}

bool LevelManager::BackKeyBlocked() const {
  for (const ObjRef* panel : {&levcomptObj, &levFailedObj2, &ArrivalHelp, &CheckPTHelp, &taptoMAp,
                              &levFailedObjwithContinue, &FreeFail2, &FreeFailwithContinue, &FreePrompt,
                              &musicCanvas, &textcanvas, &musictutorial, &loadingMusicObj, &loadingObj}) {
    if (Shown(*panel)) return true;
  }
  return false;
}

void LevelManager::HandleBackKey() {
  // A failure here must not end the frame; the key is simply lost.
  try {
    if (BackKeyBlocked()) return;
    if (Shown(pauseMenuObj)) ResumeMenu();
    else PauseMenu1();
  } catch (const std::exception& e) {
    Log::Warning("LevelManager: back key ignored: {}", e.what());
  } catch (...) {
    Log::Warning("LevelManager: back key ignored");
  }
}

void LevelManager::FixedUpdate() {
  const float kmh = PlayerSpeed();
  const std::string speed = std::to_string(engine::SaturatingInt(kmh));
  if (engine::Text* t = speedtxt.get()) t->SetText(speed);
  if (engine::Text* t = speedtxt2.get()) t->SetText(speed);
  if (const FinishLine* finish = finishlineObj.get()) {
    if (finishTXT.size() > 1 && finishTXT[1]) finishTXT[1]->SetText(FinishLine::TimeText(finish->bestMin, finish->bestSec));
  }
  CullByDistance();
  SetPlayerCanControl(!Shown(musicCanvas));
}

void LevelManager::CullByDistance() {
  if (Shown(musicCanvas)) {
    ShowAll(carAIZone1, false);
    return;
  }
  engine::Transform* car = playerCar.get();
  if (!car) return;
  const engine::Vec3 at = car->position();
  auto cull = [&](const ObjList& list, float range) {
    for (const auto& ref : list) {
      GameObject* obj = ref.get();
      if (!obj) continue;
      obj->SetActive(engine::Vec3::Distance(obj->transform().position(), at) < range);
    }
  };
  cull(carAIZone1, kTrafficRange);
  cull(humanAIList, kPedestrianRange);
}

// ---- Pause menu ----

void LevelManager::ShowInterstitialThen(const char* placement, std::function<void(LevelManager&)> onClosed) {
  AfterInterstitial(*this, placement, std::move(onClosed));
}

void LevelManager::PauseMenu1() {
  LevelManager* first = StaticInstance.get();
  if (!first || !first->isReadytoGo) return;
  toHideControllMenu();
  Show(pauseMenuObj, true);
  ClickSound();
  engine::Time::SetTimeScale(0);
  if (auto* natives = Orbelt::Native::NativeAdsManager::instance.get()) natives->ShowNativeAdPauseMenu(true);
}

void LevelManager::ResumeMenu() {
  ShowInterstitialThen("resumemenu", [](LevelManager& lm) {
    engine::Time::SetTimeScale(1);
    Show(lm.pauseMenuObj, false);
    ShowAll(lm.Controller, true);
    Show(lm.MinimapObj, true);
    ClickSound();
    lm.ShowResetButtonOutsideFreeDrive();
  });
}

void LevelManager::PausetoHome() {
  ShowInterstitialThen("backtohome", [](LevelManager& lm) {
    if (lm.playmode == PlayMode::FreeMode) {
      lm.BacktoHome();
      return;
    }
    engine::Time::SetTimeScale(1);
    Prefs::SetInt("pauseLevel", 1);
    lm.ShowLoadingPanel();
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSceneHome();
  });
}

void LevelManager::ToLevelPage() {
  ShowInterstitialThen("tolevelpage", [](LevelManager& lm) {
    engine::Time::SetTimeScale(1);
    BackSound();
    lm.ShowLoadingPanel();
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSceneHome();
    Prefs::SetInt("pauseLevel", 1);
  });
}

void LevelManager::toHideControllMenu() { ShowAll(Controller, false); }

void LevelManager::toShowHideenControllMenu() {
  ShowAll(Controller, true);
  ShowResetButtonOutsideFreeDrive();
}

void LevelManager::ShowResetButtonOutsideFreeDrive() {
  if (Prefs::GetInt("CityMode") != 4) Show(ResetButton, true);
}

// ---- Help, hints and toggles ----

void LevelManager::ReadytoStartMenu() {
  Show(ArrivalHelp, false);
  Show(CheckPTHelp, false);
  isReadytoGo = true;
}

void LevelManager::OFFReminder() {
  auto flip = [](const ObjRef& panel, const ObjRef& tick, const char* key) {
    if (!Shown(panel)) return;
    const bool wasTicked = Shown(tick);
    Show(tick, !wasTicked);
    Prefs::SetInt(key, wasTicked ? 0 : 1);
  };
  flip(ArrivalHelp, ArrowObjARR, "ArrivalHelp");
  flip(CheckPTHelp, ArrowObjCK, "CheckPTHelp");
}

void LevelManager::TurnOffTut() { Show(Tutorial, false); }

void LevelManager::OKFor_mapPrompt() { Show(taptoMAp, true); }

void LevelManager::OptionMenu() {
  if (GameObject* menu = SettingMenuObj.get()) menu->SetActive(!menu->activeSelf());
  ClickSound();
}

void LevelManager::ControllMenu() {
  const int scheme = Prefs::GetInt("controll");
  if (scheme == 1 || scheme == 2) {
    const int next = scheme == 1 ? 2 : 1;
    Prefs::SetInt("controll", next);
    ApplyControlScheme(next);
  }
  ClickSound();
}

void LevelManager::RePositionPlayer() {
  engine::Transform* car = playerCar.get();
  if (!car) return;
  car->SetEulerAngles({0, car->eulerAngles().y + 2, 0});
}

void LevelManager::gameSoundToOFF() {
  Show(MusicON, false);
  Show(MusicOFF, true);
  Prefs::SetInt("GMusic", 1);
  SwitchBackGroundMusic(false);
  ApplyVehicleSoundSetting();
  ClickSound();
}

void LevelManager::gameSoundToON() {
  Show(MusicON, true);
  Show(MusicOFF, false);
  Prefs::SetInt("GMusic", 0);
  SwitchBackGroundMusic(true);
  ApplyVehicleSoundSetting();
  ClickSound();
}

// The music of the run belongs to the background-music player, which follows "GMusic"; the
// vehicle sound switch leaves it alone.
void LevelManager::SwitchBackGroundMusic(bool on) {
  if (PlayBackGroundMusic* music = PlayBackGroundMusic::playBackGroundMusic()) music->SetBackGroundMusic(on);
}

void LevelManager::vehicleSoundToOFF() {
  Show(vehicleON, false);
  Show(vehicleOFF, true);
  Prefs::SetInt("VSound", 1);
  ApplyVehicleSoundSetting();
  ClickSound();
  Log::Info("sound change");
}

void LevelManager::vehicleSoundToON() {
  Show(vehicleON, true);
  Show(vehicleOFF, false);
  Prefs::SetInt("VSound", 0);
  ApplyVehicleSoundSetting();
  ClickSound();
}

// ---- In-level music panel ----

void LevelManager::musicWork() {
  Show(musicCanvas, true);
  if (engine::AudioSource* bg = Bgmusic.get()) bg->Pause();
}

void LevelManager::musicBAcktoGamePlay() {
  ShowInterstitialThen("musicback", [](LevelManager& lm) {
    Show(lm.musicCanvas, false);
    engine::AudioSource* song = lm.selectedMusic.get();
    if (!song || !song->isPlaying()) {
      if (engine::AudioSource* bg = lm.Bgmusic.get()) PlayOrResume(*bg);
      Show(lm.playpause, false);
    } else {
      Show(lm.playpause, true);
    }
    engine::Time::SetTimeScale(1);
  });
}

void LevelManager::PlaySelectedMusic1() {
  Show(musicCanvas, false);
  if (engine::AudioSource* bg = Bgmusic.get()) bg->Pause();
  Show(playpause, true);
  if (LoadedSongs* songs = loadedsongObj.get()) songs->SetTextValues();
  engine::Time::SetTimeScale(1);
}

MusicPlaySR* LevelManager::MusicPlayer() const { return musciSRObj.get(); }

void LevelManager::playpauseSelection() {
  engine::AudioSource* song = selectedMusic.get();
  if (!song) return;
  if (song->isPlaying()) {
    song->Pause();
    if (engine::Image* btn = playpauseBtn.get()) btn->SetSprite(play);
  } else {
    PlayOrResume(*song);
    if (engine::Image* btn = playpauseBtn.get()) btn->SetSprite(pause);
  }
}

// ---- What the traffic, the walkers and the HUD ask of the level ----

void LevelManager::RemoveWalker(const engine::GameObject& walker) {
  humanAIList.erase(std::remove_if(humanAIList.begin(), humanAIList.end(),
                                   [&](const ObjRef& o) { return o.get() == &walker; }),
                    humanAIList.end());
}

const engine::Transform* LevelManager::Finish() const {
  const FinishLine* finish = engine::FindObjectOfType<FinishLine>();
  return finish ? &finish->transform() : nullptr;
}
