// A city garage built in code as the home scene has it: six display cars with door animators and
// body materials, the buy and browse buttons, the coin labels, the upgrade panel with a row per
// slot and stat, the customisation panel, and a stand-in home menu that counts its hand-overs.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/menus/CarSelect.h"
#include "game/menus/ChangeMaterials.h"
#include "game/menus/DoorAnimator.h"
#include "game/menus/GarageAchievements.h"
#include "game/menus/MenuTypes.h"

namespace garage_test {

using engine::GameObject;
using engine::Prefs;

// Stands in for the door animator of a display car.
class FakeDoors : public engine::Component, public IDoorAnimator {
 public:
  // The transparent comparator allows lookups by literal without building a string. Writing
  // through the index operator still needs a real std::string key.
  std::map<std::string, bool, std::less<>> bools;
  void SetBool(std::string_view parameter, bool value) override { bools[std::string(parameter)] = value; }
  // The garage has to write both parameters: once "opendoor" is true, a missing "closedoor" makes
  // `at` throw.
  bool Open() const { return bools.count("opendoor") && bools.at("opendoor") && !bools.at("closedoor"); }
  // This is not simply the opposite of Open. Before any parameter is written both return false, so
  // a test can tell untouched doors from closed ones.
  bool Closed() const { return bools.count("opendoor") && !bools.at("opendoor") && bools.at("closedoor"); }
};

// Stands in for the home menu: the garage finds it by its type name.
class FakeHomeMenu : public engine::Component {
 public:
  int handOvers = 0;
  int carAtHandOver = -1;
  void GotoLevelMenu() {
    ++handOvers;
    // The saved car is read at the moment of the call, so a test can check that the choice was
    // stored before the hand-over. It is -1 if nothing was stored.
    carAtHandOver = Prefs::GetInt("CarID", -1);
  }
  // Registers the handler under its name, so it can be reached without knowing this class.
  static void Reflect(engine::TypeBuilder<FakeHomeMenu>& t) { t.Handler("GotoLevelMenu", &FakeHomeMenu::GotoLevelMenu); }
};

class FakeAchievements : public IAchievements {
 public:
  bool signedIn = true;
  std::vector<std::pair<std::string, double>> reports;
  bool IsSignedIn() const override { return signedIn; }
  // The report is recorded even when signedIn is false, so a test can see whether the caller
  // checked first. `done` runs before this returns and must not be empty, since calling an empty
  // std::function throws.
  void ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) override {
    reports.emplace_back(id, progress);
    done(true);
  }
};

// Fixture for the garage tests. SetUp only clears the preferences and registers components; each
// test calls Create itself, so it can first store owned cars or other preferences for the garage
// to find when it starts.
class GarageTest : public ::testing::Test {
 protected:
  static constexpr int kCars = 6;
  static constexpr float kCarHeight = 1.0f;
  // Its blue of 0.8 differs from the 0.5 shared by the whole palette built in Create, so any
  // repaint from that palette is visible.
  static inline const engine::Color kFactoryPaint{0.2f, 0.2f, 0.8f, 1};

  void SetUp() override {
    Prefs::DeleteAll();
    engine::RegisterUiComponents();
    RegisterMenuComponents();
    // Registered as "MainMenu", the type name under which the garage looks for it.
    engine::RegisterComponent<FakeHomeMenu>("MainMenu");
  }
  void TearDown() override {
    Prefs::DeleteAll();
    // The time scale is global, so a test that pauses the game would otherwise slow or stop the
    // next one.
    engine::Time::SetTimeScale(1);
  }

  GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* o = t.engine.CreateGameObject(name, &parent->transform());
    o->SetActive(active);
    return o;
  }
  engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text = "") {
    auto* label = Child(parent, name)->AddComponent<engine::Text>();
    label->text = text;
    return label;
  }

  // Builds the garage inactive, lets `configure` adjust it, then switches it on and runs its start.
  void Create(const std::function<void()>& configure = {}) {
    doors.clear();
    menuObj = t.engine.CreateGameObject("GameManager");
    menu = menuObj->AddComponent<FakeHomeMenu>();

    root = t.engine.CreateGameObject("Garage");
    // Everything below is wired while the root is off, so the garage does not start with half of
    // its fields empty.
    root->SetActive(false);
    garage = root->AddComponent<CarSelect>();

    GameObject* stage = Child(root, "Stage");
    GameObject* paint = Child(root, "Paint");
    materials = paint->AddComponent<ChangeMaterials>();
    // One index serves for a car's object, doors, material, price and name. Car 2, for example,
    // stands at x = 20, uses "CarBody2" and is the Comet at 30000.
    for (int i = 0; i < kCars; ++i) {
      GameObject* car = Child(stage, "Car" + std::to_string(i));
      car->transform().SetLocalPosition({i * 10.0f, kCarHeight, 0});
      garage->cars.push_back(car);
      doors.push_back(car->AddComponent<FakeDoors>());
      garage->carsAnimation.push_back(car);
      materials->materials.push_back(engine::Material::Shared("CarBody" + std::to_string(i)));
      materials->materials.back()->SetColor(ChangeMaterials::kColorProperty, kFactoryPaint);
    }
    // Red rises and green falls by 1/13 per step, so no two paints are equal.
    for (int k = 0; k < ChangeMaterials::kPaintCount; ++k)
      materials->newcolor.push_back(engine::Color(k / 13.0f, 1 - k / 13.0f, 0.5f, 1));
    garage->materialScript = materials;
    garage->Values = {0, 15000, 30000, 50000, 100000, 150000};
    garage->Names = {"Rover", "Bolt", "Comet", "Falcon", "Tempest", "Phantom"};

    GameObject* ui = Child(root, "UI");
    garage->Buy = Child(ui, "Buy");
    garage->Buy2ndLast = Child(ui, "Buy2ndLast");
    garage->BuyLast = Child(ui, "BuyLast");
    garage->Select = Child(ui, "Select");
    garage->PrevBtn = Child(ui, "Prev");
    garage->NextBtn = Child(ui, "Next");
    garage->CarValue = Label(ui, "CarValue", "price");
    garage->OldCarVlaue = Label(ui, "OldCarValue", "old price");
    garage->playerName = Label(ui, "PlayerName", "name");
    garage->playerName2 = Label(ui, "PlayerName2", "");
    garage->promptObj = Child(ui, "Prompt", false);
    garage->colorpanel = Child(ui, "ColorPanel", false);
    // Each pair joins a pointer to a CarSelect field with an object name, so a single loop creates
    // the coin labels and assigns them.
    for (auto [field, name] : {std::pair{&CarSelect::homeCoinText, "HomeCoins"}, {&CarSelect::garageCoinText, "GarageCoins"},
                               {&CarSelect::missionCoinText, "MissionCoins"}, {&CarSelect::cashStoreCoinText, "StoreCoins"},
                               {&CarSelect::dinoModeCoinText, "DinoCoins"}, {&CarSelect::CoinValueupgrade, "UpgradeCoins"}})
      garage->*field = Label(ui, name);

    garage->TopGarage = Child(ui, "TopGarage");
    garage->next = Child(ui, "next");
    garage->prev = Child(ui, "prev");
    garage->Bottom = Child(ui, "Bottom");
    garage->Allpowerprompt = Child(ui, "Allpowerprompt");
    BuildUpgradePanel(ui);
    BuildCustomisePanel(ui);

    // Runs after every field is set and before the garage starts, so it can replace or clear any
    // of them.
    if (configure) configure();
    root->SetActive(true);
    // One frame is needed for the garage's start to run; only then is its state worth checking.
    t.Frames(1);
  }

  void BuildUpgradePanel(GameObject* ui) {
    garage->dull_button = "dull";
    garage->upgradepanel = Child(ui, "UpgradePanel", false);
    for (int slot = 1; slot <= UpgradeLadder::kSlots; ++slot) {
      GameObject* prompt = Child(garage->upgradepanel.get(), "Slot" + std::to_string(slot), false);
      garage->upgradeprompt.push_back(prompt);
      for (int stat = 0; stat < 3; ++stat) {
        // Slots count from 1 but the table counts from 0, so slot 1 reads row 0. The table gives
        // both the row's name and the fields to fill, which keeps each bar, price and caption
        // matched to its slot and stat.
        const GarageLadderFields& f = kGarageLadderFields[slot - 1][stat];
        GameObject* row = Child(prompt, f.bar);
        auto* bar = Child(row, "Bar")->AddComponent<engine::Image>();
        bar->fillAmount = 0;
        GameObject* button = Child(row, "Button");
        button->AddComponent<engine::Image>()->sprite = "upgrade";
        garage->*f.barField = bar;
        // The price hangs under the button, so hiding the button hides it too. The caption belongs
        // to the row and stays.
        garage->*f.priceField = Label(button, "Price", "500");
        garage->*f.captionField = Label(row, "Caption", "next step");
      }
    }
  }

  void BuildCustomisePanel(GameObject* ui) {
    garage->white = "white";
    garage->orange = "orange";
    garage->custmisepanel = Child(ui, "CustomisePanel", false);
    // Apply is a child of the UI, not of the customise panel, so switching the panel does not hide
    // or show it.
    garage->ApplyButton = Child(ui, "Apply", false);
    garage->suspensionbar = Child(garage->custmisepanel.get(), "SuspensionBar", false);
    garage->camberbar = Child(garage->custmisepanel.get(), "CamberBar", false);
    for (auto [field, name] : {std::pair{&CarSelect::bodypaintbutton, "BodyPaintTab"}, {&CarSelect::windowpaintbutton, "WindowTab"},
                               {&CarSelect::suspensionbutton, "SuspensionTab"}, {&CarSelect::camberbutton, "CamberTab"},
                               {&CarSelect::numberplatebutton, "PlateTab"}}) {
      auto* tab = Child(garage->custmisepanel.get(), name)->AddComponent<engine::Image>();
      // This is neither "white" nor "orange", so a test can tell a tab the garage never coloured.
      tab->sprite = "untouched";
      garage->*field = tab;
    }
  }

  // A paint button as the scene has it: named by its number, sharing the cars' body materials.
  ChangeMaterials* PaintButton(const std::string& name) {
    GameObject* o = Child(garage->colorpanel.get(), name);
    // Create must have run first, as the panel and both lists come from it. The lists are copied,
    // so entries added to `materials` later do not reach this button.
    auto* button = o->AddComponent<ChangeMaterials>();
    button->materials = materials->materials;
    button->newcolor = materials->newcolor;
    return button;
  }

  static void Own(std::initializer_list<int> cars) {
    // Stores 3 under each car's key: Own({1, 4}) writes "Car1" and "Car4". Only preferences are
    // touched, so it works before Create.
    for (int car : cars) Prefs::SetInt("Car" + std::to_string(car), 3);
  }
  // Looks only at the object's own switch, so a child left on inside a hidden panel still counts
  // as active. An unset reference gives false.
  static bool Active(const engine::Ref<GameObject>& o) { return o && o->activeSelf(); }
  engine::Color Paint(int car) const { return materials->materials[car]->GetColor(ChangeMaterials::kColorProperty); }
  // Returns every shown car in ascending order, so comparing with a single index also catches a
  // second car left on.
  std::vector<int> ShownCars() const {
    std::vector<int> shown;
    for (int i = 0; i < kCars; ++i)
      if (garage->cars[i]->activeSelf()) shown.push_back(i);
    return shown;
  }
  std::vector<int> OpenDoors() const {
    std::vector<int> open;
    for (int i = 0; i < kCars; ++i)
      if (doors[i]->Open()) open.push_back(i);
    return open;
  }
  size_t Errors() const {
    size_t n = 0;
    // The comparison adds 1 for an error and 0 for any other level.
    for (const auto& line : engine::Log::Captured()) n += line.level == engine::LogLevel::Error;
    return n;
  }

  // Declared before the pointers below, which refer to objects made through it and stay null until
  // Create runs.
  testing_support::TestEngine t;
  GameObject* root = nullptr;
  GameObject* menuObj = nullptr;
  FakeHomeMenu* menu = nullptr;
  CarSelect* garage = nullptr;
  ChangeMaterials* materials = nullptr;
  std::vector<FakeDoors*> doors;
};

}  // namespace garage_test
