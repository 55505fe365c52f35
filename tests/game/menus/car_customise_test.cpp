// Painting, the customisation panel's tabs, applying and leaving without applying, the camber and
// suspension handlers with both garages' resets, and the garage's types as scene files name them.
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "game/menus/VehicleCustomization.h"

namespace garage_test {
namespace {

// Car 4 is stored and not owned, yet the button paints it. The loop over the other five cars
// checks that the paint reaches no car but the stored one.
TEST_F(GarageTest, APaintButtonPaintsTheStoredCarOwnedOrNot) {
  Prefs::SetInt("CarID", 4);  // locked
  Create();
  ChangeMaterials* button = PaintButton("7");
  // Sent by handler name, the way a scene button reaches it. The object's own name picks the
  // colour: "7" takes newcolor[7].
  button->gameObject().SendMessage("changeCol");
  EXPECT_EQ(Paint(4), materials->newcolor[7]);
  for (int car : {0, 1, 2, 3, 5}) EXPECT_EQ(Paint(car), kFactoryPaint) << car;
}

TEST_F(GarageTest, OnlyButtonsNamedByAPaintNumberPaint) {
  Create();
  // Cleared after Create so that messages logged while the scene is built don't count in the
  // Errors() check below.
  engine::Log::ClearCaptured();
  // These names cover one past the last paint, a negative number, a leading zero, and plain words.
  // All are ignored without an error, so "07" is not taken as 7.
  for (const char* name : {"14", "-1", "07", "x", "Paint"}) PaintButton(name)->changeCol();
  EXPECT_EQ(Paint(0), kFactoryPaint);
  EXPECT_EQ(Errors(), 0u);

  // The highest accepted number does paint. Without this the loop above would also pass if the
  // buttons did nothing at all.
  PaintButton("13")->changeCol();
  EXPECT_EQ(Paint(0), materials->newcolor[13]);
}

// The colour to return to is the one in currentcolor, which Apply writes and a paint button alone
// does not. Traced for car 2: paint 3 is dropped for the factory colour, paint 5 is applied, then
// paint 9 is dropped and the car goes back to 5.
TEST_F(GarageTest, LeavingWithoutApplyingRestoresTheLastAppliedPaint) {
  Prefs::SetInt("CarID", 2);
  Create();
  root->SendMessage("Custmise");
  PaintButton("3")->changeCol();
  root->SendMessage("BacktoCustmiseWithoutApply");
  EXPECT_EQ(Paint(2), kFactoryPaint);

  root->SendMessage("Custmise");
  PaintButton("5")->changeCol();
  root->SendMessage("Apply");
  EXPECT_EQ(garage->currentcolor[2], materials->newcolor[5]);
  root->SendMessage("Custmise");
  PaintButton("9")->changeCol();
  root->SendMessage("BacktoCustmiseWithoutApply");
  EXPECT_EQ(Paint(2), materials->newcolor[5]);
  // Applied colours are kept per car, so applying on car 2 leaves the entry of car 1 alone.
  EXPECT_EQ(garage->currentcolor[1], kFactoryPaint);
}

TEST_F(GarageTest, ThePanelHidesTheMainControlsUntilItCloses) {
  Create();
  // Both ways out run in the same scene, so the second round also shows that the panel opens again
  // after an Apply.
  for (const char* leave : {"Apply", "BacktoCustmiseWithoutApply"}) {
    SCOPED_TRACE(leave);
    root->SendMessage("Custmise");
    EXPECT_TRUE(Active(garage->custmisepanel));
    EXPECT_TRUE(Active(garage->ApplyButton));
    for (const auto* c : {&garage->TopGarage, &garage->next, &garage->prev, &garage->Bottom, &garage->Allpowerprompt})
      EXPECT_FALSE(Active(*c));
    root->SendMessage("BodyPaint");
    // BodyPaint has just switched these two bars off, so they are put back on by hand. That way
    // the exit has three open groups to close, a mix the tabs themselves don't produce.
    garage->suspensionbar->SetActive(true);
    garage->camberbar->SetActive(true);
    root->SendMessage(leave);
    EXPECT_FALSE(Active(garage->custmisepanel));
    EXPECT_FALSE(Active(garage->ApplyButton));
    EXPECT_FALSE(Active(garage->colorpanel));
    EXPECT_FALSE(Active(garage->suspensionbar));
    EXPECT_FALSE(Active(garage->camberbar));
    for (const auto* c : {&garage->TopGarage, &garage->next, &garage->prev, &garage->Bottom, &garage->Allpowerprompt})
      EXPECT_TRUE(Active(*c));
  }
}

TEST_F(GarageTest, EachTabSelectsItselfAndItsControls) {
  struct Case {
    const char* tab;
    const char* selected;  // the tab object that gets the selected look
    // Panel groups afterwards: -1 unchanged, else on (1) or off (0).
    int colorpanel, suspensionbar, camberbar;
  };
  // A row reads as tab handler, object that turns orange, then the three groups. "Suspension" with
  // 0, 1, 0 closes the colours, opens the suspension bar and closes the camber bar.
  const Case cases[] = {{"Suspension", "SuspensionTab", 0, 1, 0},
                        {"Camber", "CamberTab", 0, 0, 1},
                        {"Numberplate", "PlateTab", -1, -1, -1},
                        {"BodyPaint", "BodyPaintTab", 1, 0, 0}};
  Create();
  for (const Case& c : cases) {
    // Two starting states are needed to tell "unchanged" from "switched off". A Numberplate
    // handler that closed the groups would still pass from all off, and fails from all on.
    for (bool before : {false, true}) {
      SCOPED_TRACE(std::string(c.tab) + (before ? " from all on" : " from all off"));
      for (const auto* group : {&garage->colorpanel, &garage->suspensionbar, &garage->camberbar})
        (*group)->SetActive(before);
      root->SendMessage(c.tab);
      // The four tabs share one selection: the chosen one gets the orange sprite and the other
      // three must go back to white, whichever was selected in the round before.
      for (const auto* tab : {&garage->bodypaintbutton, &garage->suspensionbutton, &garage->camberbutton,
                              &garage->numberplatebutton})
        EXPECT_EQ((*tab)->sprite, (*tab)->gameObject().name == c.selected ? "orange" : "white")
            << (*tab)->gameObject().name;
      // The window paint button is not part of that selection, so none of the four handlers may
      // change its sprite.
      EXPECT_EQ(garage->windowpaintbutton->sprite, "untouched");
      // A state of -1 compares with the value set before the message, 1 with on and 0 with off.
      auto expect = [&](const engine::Ref<GameObject>& group, int state) {
        EXPECT_EQ(Active(group), state < 0 ? before : state == 1) << group->name;
      };
      expect(garage->colorpanel, c.colorpanel);
      expect(garage->suspensionbar, c.suspensionbar);
      expect(garage->camberbar, c.camberbar);
    }
  }
}

// Camber and suspension on the player vehicle.
class TuningTest : public GarageTest {
 protected:
  // Builds a car with four wheels and makes it the current player vehicle, which is how the tuning
  // handlers find it. A later call puts a new car in its place.
  engine::CarController* MakePlayer() {
    GameObject* o = t.engine.CreateGameObject("Player");
    auto* car = o->AddComponent<engine::CarController>();
    auto wheel = [&](const char* name) {
      auto* w = Child(o, name)->AddComponent<engine::WheelCollider>();
      // The starting travel of 0.3 differs from every distance the tests expect on a wheel, so a
      // handler that did nothing would be noticed.
      w->suspensionDistance = 0.3f;
      return engine::Ref<engine::WheelCollider>(w);
    };
    car->frontLeftWheel = wheel("FL");
    car->frontRightWheel = wheel("FR");
    car->rearLeftWheel = wheel("RL");
    car->rearRightWheel = wheel("RR");
    engine::PlayerVehicle::Set(car);
    return car;
  }
  // The handlers take the slider object and read its value, so a bare slider without listeners is
  // enough. The default range holds both the camber angles and the small suspension values used
  // here.
  engine::Slider* MakeSlider(float value, float minValue = -10, float maxValue = 10) {
    auto* s = t.engine.CreateGameObject("Slider")->AddComponent<engine::Slider>();
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->value = value;
    return s;
  }
  VehicleCustomization* Tuning() { return t.engine.CreateGameObject("Tuning")->AddComponent<VehicleCustomization>(); }
};

TEST_F(TuningTest, EachHandlerSetsThePlayerVehicleAndStoresTheValue) {
  using Car = engine::CarController;
  struct Case {
    const char* handler;
    const char* key;
    float value;
    // Reads the value back from the car. The suspension rows look at different corners, so left
    // and right wheels are both sampled.
    std::function<float(Car&)> read;
  };
  const Case cases[] = {
      {"SetFrontCambersBySlider", "CamberF", -4.5f, [](Car& c) { return c.frontCamber; }},
      {"SetRearCambersBySlider", "CamberR", 3.0f, [](Car& c) { return c.rearCamber; }},
      {"SetFrontSuspensionTargetsBySlider", "SuspenFront", 0.7f,
       [](Car& c) { return c.frontRightWheel->suspensionSpring.targetPosition; }},
      {"SetRearSuspensionTargetsBySlider", "SuspenRear", 0.25f,
       [](Car& c) { return c.rearLeftWheel->suspensionSpring.targetPosition; }},
      {"SetFrontSuspensionDistancesBySlider", "SuspenFront", 0.35f,
       [](Car& c) { return c.frontLeftWheel->suspensionDistance; }},
      {"SetRearSuspensionDistancesBySlider", "SuspenRear", 0.15f,
       [](Car& c) { return c.rearRightWheel->suspensionDistance; }},
  };
  Car* car = MakePlayer();
  VehicleCustomization* tuning = Tuning();
  // The rows share one car and one set of stored values. SuspenFront and SuspenRear come up twice
  // with different numbers, for example 0.7 and then 0.35, so the second row must overwrite the
  // first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    engine::Slider* slider = MakeSlider(c.value);
    tuning->gameObject().SendMessage(c.handler, engine::Ref<engine::Object>(slider));
    EXPECT_FLOAT_EQ(c.read(*car), c.value);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(c.key), c.value);
  }
  // This handler takes the number itself instead of a slider, sets all the wheels, and stores
  // under a key of its own rather than the two axle keys.
  tuning->gameObject().SendMessage("SetAllSuspensionTargetsByButton", 0.9f);
  for (engine::WheelCollider* w : car->wheels()) EXPECT_FLOAT_EQ(w->suspensionSpring.targetPosition, 0.9f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SuspenAll"), 0.9f);
}

// Spring target and travel distance write the same key for an axle, so the stored number doesn't
// say which of the two it was. Here SuspenFront goes 0.3, 0.7, 0.2, and the rear key is not
// created.
TEST_F(TuningTest, TheLastSuspensionSliderMovedOnAnAxleHoldsItsKey) {
  VehicleCustomization* tuning = Tuning();
  tuning->SetFrontSuspensionDistancesBySlider(MakeSlider(0.3f));
  tuning->SetFrontSuspensionTargetsBySlider(MakeSlider(0.7f));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SuspenFront"), 0.7f);
  tuning->SetFrontSuspensionDistancesBySlider(MakeSlider(0.2f));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SuspenFront"), 0.2f);
  EXPECT_FALSE(Prefs::HasKey("SuspenRear"));
}

// Storing must not depend on a car being present. The reset then replaces the stored 2.5 in
// CamberR with 0 and writes 0.2 to SuspenRear, but leaves SuspenAll at 0.4.
TEST_F(TuningTest, WithoutAPlayerVehicleTheValuesAreStoredQuietly) {
  VehicleCustomization* tuning = Tuning();
  engine::Log::ClearCaptured();
  tuning->SetRearCambersBySlider(MakeSlider(2.5f));
  tuning->SetAllSuspensionTargetsByButton(0.4f);
  VehicleCustomization::ResetForOffroadGarage();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SuspenAll"), 0.4f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CamberR"), 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SuspenRear"), 0.2f);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(TuningTest, AHandlerWithoutItsSliderStoresNothingAndSaysSo) {
  VehicleCustomization* tuning = Tuning();
  engine::Log::ClearCaptured();
  // Sent without an argument, so the handler gets no slider. It must log exactly one error and
  // leave the key uncreated, instead of storing a made-up 0.
  tuning->gameObject().SendMessage("SetFrontCambersBySlider");
  EXPECT_FALSE(Prefs::HasKey("CamberF"));
  EXPECT_EQ(Errors(), 1u);
}

TEST_F(TuningTest, EachGarageResetsToItsOwnDefaults) {
  struct Case {
    const char* garage;
    void (*reset)();
    float suspensionKeys;
    // Also compared with a rear wheel below, which works because both axles are first set to the
    // same 0.45.
    float frontTravelAfter;  // the vehicle's front suspension distance
  };
  // The city reset writes 0 to the suspension keys but leaves the wheels at 0.45. The off-road
  // reset puts 0.2 in both the keys and the wheels.
  for (const Case& c : {Case{"city", &VehicleCustomization::ResetForCityGarage, 0.0f, 0.45f},
                        Case{"off-road", &VehicleCustomization::ResetForOffroadGarage, 0.2f, 0.2f}}) {
    SCOPED_TRACE(c.garage);
    // A new car for each garage, so the second case doesn't start from what the first reset left
    // behind.
    engine::CarController* car = MakePlayer();
    VehicleCustomization* tuning = Tuning();
    // Moves all four values away from their defaults first, so that the checks after the reset
    // can't pass on untouched values.
    tuning->SetFrontCambersBySlider(MakeSlider(5));
    tuning->SetRearCambersBySlider(MakeSlider(-5));
    tuning->SetFrontSuspensionDistancesBySlider(MakeSlider(0.45f));
    tuning->SetRearSuspensionDistancesBySlider(MakeSlider(0.45f));
    c.reset();
    EXPECT_FLOAT_EQ(car->frontCamber, 0);
    EXPECT_FLOAT_EQ(car->rearCamber, 0);
    EXPECT_FLOAT_EQ(car->frontLeftWheel->suspensionDistance, c.frontTravelAfter);
    EXPECT_FLOAT_EQ(car->rearRightWheel->suspensionDistance, c.frontTravelAfter);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CamberF", -1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("CamberR", -1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SuspenFront", -1), c.suspensionKeys);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SuspenRear", -1), c.suspensionKeys);
  }
}

// Leaving the panel runs the city form of the reset: camber returns to 0 on the car, while the
// wheel keeps its 0.4 travel although SuspenRear is back to 0.
TEST_F(TuningTest, LeavingTheCityPanelWithoutApplyingResetsTheTuning) {
  engine::CarController* car = MakePlayer();
  Create();
  VehicleCustomization* tuning = Tuning();
  root->SendMessage("Custmise");
  tuning->SetFrontCambersBySlider(MakeSlider(6));
  tuning->SetRearSuspensionDistancesBySlider(MakeSlider(0.4f));
  root->SendMessage("BacktoCustmiseWithoutApply");
  EXPECT_FLOAT_EQ(car->frontCamber, 0);
  EXPECT_FLOAT_EQ(car->rearLeftWheel->suspensionDistance, 0.4f);
  // CamberR and SuspenFront were not set in this test, so finding 0 instead of -1 shows that the
  // reset writes all four keys.
  for (const char* key : {"CamberF", "CamberR", "SuspenFront", "SuspenRear"}) EXPECT_FLOAT_EQ(Prefs::GetFloat(key, -1), 0) << key;

  // Applying keeps what the sliders stored.
  root->SendMessage("Custmise");
  tuning->SetFrontCambersBySlider(MakeSlider(6));
  root->SendMessage("Apply");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CamberF"), 6);
}

TEST_F(GarageTest, SceneFilesSetTheGarageByItsFieldNames) {
  // The numbers in "ref" point to the objects with that "id", some of which come later in the
  // text: 2 is the car, 3 a panel, 4 a label, 5 the paint holder, 6 a bar, 7 the slider and 8 its
  // target.
  const char* scene = R"({"objects": [
    {"name": "Garage", "components": [{"type": "CarSelect",
      "cars": [{"ref": 2}], "ID": 0, "Values": [0], "Names": ["Rover"], "Buy": {"ref": 3}, "Buy2ndLast": null,
      "BuyLast": null, "Select": {"ref": 3}, "PrevBtn": null, "NextBtn": null, "CarValue": {"ref": 4},
      "OldCarVlaue": {"ref": 4}, "playerName": {"ref": 4}, "playerName2": {"ref": 4}, "promptObj": {"ref": 3},
      "carsAnimation": [{"ref": 2}], "materialScript": {"ref": 5}, "currentcolor": [[1, 1, 1]], "colorpanel": null,
      "gamemanagerObj": null, "homeCoinText": {"ref": 4}, "garageCoinText": {"ref": 4}, "missionCoinText": null,
      "cashStoreCoinText": null, "dinoModeCoinText": null, "CoinValueupgrade": {"ref": 4},
      "upgradepanel": {"ref": 3}, "upgradeprompt": [{"ref": 3}], "Bus1_AccelationFill_Bar": {"ref": 6},
      "BrakeFill_Bar": {"ref": 6}, "Bus6_TourqueFill_Bar": {"ref": 6}, "AccelationValue": {"ref": 4},
      "BrakeFillValue": {"ref": 4}, "Bus1_TourqueFillValue": {"ref": 4}, "Bus6_TourqueFillValue": {"ref": 4},
      "AccelationValue_nextupdate": {"ref": 4}, "Bus1_TourqueFillValue_nextupdate": {"ref": 4},
      "Bus6_TourqueFillValue_nextupdate": {"ref": 4}, "dull_button": "dull", "custmisepanel": {"ref": 3},
      "ApplyButton": {"ref": 3}, "suspensionbar": {"ref": 3}, "camberbar": {"ref": 3},
      "bodypaintbutton": {"ref": 6}, "windowpaintbutton": {"ref": 6}, "suspensionbutton": {"ref": 6},
      "camberbutton": {"ref": 6}, "numberplatebutton": {"ref": 6}, "white": "w", "orange": "o",
      "TopGarage": {"ref": 3}, "next": {"ref": 3}, "prev": {"ref": 3}, "Bottom": {"ref": 3},
      "Allpowerprompt": {"ref": 3}}],
     "children": [{"name": "Car0", "id": 2}, {"name": "Panel", "id": 3},
                  {"name": "Label", "id": 4, "components": [{"type": "Text"}]},
                  {"name": "Bar", "id": 6, "components": [{"type": "Image"}]}]},
    {"name": "Paint", "id": 5, "components": [{"type": "ChangeMaterials", "materials": ["Body0", null],
                                               "newcolor": [[1, 0, 0], "#00FF00"]}]},
    {"name": "1", "components": [{"type": "ChangeMaterials", "materials": ["Body0"], "newcolor": [[1, 0, 0], "#00FF00"]}]},
    {"name": "Tuning", "components": [{"type": "VehicleCustomization"}]},
    {"name": "Camber", "id": 7, "components": [{"type": "Slider", "minValue": -10, "maxValue": 10,
      "onValueChanged": [{"target": {"ref": 8}, "handler": "SetFrontCambersBySlider", "arg": {"ref": 7}}]}]},
    {"name": "TuningTarget", "id": 8, "components": [{"type": "VehicleCustomization"}]}
  ]})";
  // Held by reference so that a failed load can print the last message logged during it.
  const auto& log = engine::Log::Captured();
  ASSERT_NE(t.LoadSceneText(scene), nullptr) << (log.empty() ? "" : log.back().text);
  t.Frames(1);

  // Both paint components name the same body material.
  auto* paint = engine::FindByPath("1")->GetComponent<ChangeMaterials>();
  // The object is named "1", so it takes the second colour, "#00FF00". The result is read through
  // the other component's material, which shows that both "Body0" entries lead to one shared
  // material.
  paint->changeCol();
  auto* holder = engine::FindByPath("Paint")->GetComponent<ChangeMaterials>();
  EXPECT_EQ(holder->materials[0]->GetColor(ChangeMaterials::kColorProperty), engine::Color(0, 1, 0, 1));
  // A null in the list stays as an empty slot, so the entries keep their positions.
  EXPECT_FALSE(holder->materials[1]);

  // SetValue fires the event wired in the scene text. It calls the handler on object 8 with the
  // slider itself as argument, and the stored 4 proves the whole path.
  engine::FindByPath("Camber")->GetComponent<engine::Slider>()->SetValue(4);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CamberF"), 4);
}

TEST_F(GarageTest, ButtonsReachEveryGarageHandlerByName) {
  // Scene files bind buttons by these strings, uneven spelling included: BUS6_Acceleration stands
  // beside Bus6_BRAKES. Renaming a registered handler would cut off the buttons that use it.
  const char* carSelect[] = {
      "NextCar", "PrevCar", "SelectCar", "BuyCar", "ShowPrompt", "HidePrompt", "ShowCarValues", "doorAnimReset",
      "upgradeCAll", "Upgrade", "BackfromupgradetoGarage", "Custmise", "Apply", "Suspension", "Camber", "Numberplate",
      "BodyPaint", "BacktoCustmiseWithoutApply", "BUS1_Acceleration", "BUS1_BRAKES", "BUS1_TOURQUE",
      "BUS2_Acceleration", "BUS2_BRAKES", "BUS2_TOURQUE", "BUS3_Acceleration", "BUS3_BRAKES", "BUS3_TOURQUE",
      "BUS4_Acceleration", "BUS4_BRAKES", "BUS4_TOURQUE", "BUS5_Acceleration", "BUS5_BRAKES", "BUS5_TOURQUE",
      "BUS6_Acceleration", "Bus6_BRAKES", "Bus6_TOURQUE", "UpgradeBarShowBUS1", "UpgradeBarShowBUS2",
      "UpgradeBarShowBUS3", "UpgradeBarShowBUS4", "UpgradeBarShowBUS5", "UpgradeBarShowBUS6"};
  const engine::TypeInfo* type = engine::TypeRegistry::Find("CarSelect");
  // Stops the test here when the type is missing, since the lookups below go through this pointer.
  ASSERT_NE(type, nullptr);
  for (const char* handler : carSelect) EXPECT_NE(type->FindHandler(handler), nullptr) << handler;
  // The field names come from the garage's own table, and the third is built from the price name:
  // Bus1_TourqueFillValue gives Bus1_TourqueFillValue_nextupdate. A table entry without a matching
  // registered field fails with its name.
  for (const auto& slot : kGarageLadderFields)
    for (const GarageLadderFields& f : slot)
      for (const std::string& field : {std::string(f.bar), std::string(f.price), std::string(f.price) + "_nextupdate"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
  ASSERT_NE(engine::TypeRegistry::Find("ChangeMaterials"), nullptr);
  EXPECT_NE(engine::TypeRegistry::Find("ChangeMaterials")->FindHandler("changeCol"), nullptr);
}

}  // namespace
}  // namespace garage_test
