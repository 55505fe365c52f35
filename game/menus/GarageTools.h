// What both garages carry for the upgrade ladder and the customisation panel: the scene fields,
// the eighteen ladder steps and six show routines, the upgrade panel, and the switches their
// customisation panels share. A garage derives from it, says which slot and vehicle number are on
// show, adds its own tabs and reset, and registers these fields with ReflectGarageTools.
#pragma once
#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/UpgradeLadder.h"

// Each button handler fixes a slot and a stat; LadderStep joins that row's widgets with the
// vehicle number the derived garage gives, while the show routines need only the slot. Slots run
// from 1 to 6 here, but the prompt list and the field table start at 0. Every widget is a named
// member of its own, and kGarageLadderFields maps slot and stat onto them, so another slot would
// need new members, a table row and handlers. The two pure virtual methods mean that only a
// derived garage can be created.
class GarageTools : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using ImageRef = engine::Ref<engine::Image>;
  using TextRef = engine::Ref<engine::Text>;

  // Upgrade switches this on and BackfromupgradetoGarage switches it off; the prompts are switched
  // separately.
  ObjRef upgradepanel;
  std::vector<ObjRef> upgradeprompt;  // entry N-1: slot N's three rows

  // Bars, slot by slot: acceleration, brake, torque.
  ImageRef Bus1_AccelationFill_Bar, BrakeFill_Bar, Bus1_TourqueFill_Bar;
  // From slot 2 on each bar carries its slot number, but slot 1's brake bar does not. A name
  // therefore cannot be built from the slot, and the table below spells each one out.
  ImageRef Bus2_AccelationFill_Bar, Bus2_BrakeFill_Bar, Bus2_TourqueFill_Bar;
  ImageRef Bus3_AccelationFill_Bar, Bus3_BrakeFill_Bar, Bus3_TourqueFill_Bar;
  ImageRef Bus4_AccelationFill_Bar, Bus4_BrakeFill_Bar, Bus4_TourqueFill_Bar;
  ImageRef Bus5_AccelationFill_Bar, Bus5_BrakeFill_Bar, Bus5_TourqueFill_Bar;
  ImageRef Bus6_AccelationFill_Bar, Bus6_BrakeFill_Bar, Bus6_TourqueFill_Bar;
  // Price labels: the number on each stat's upgrade button.
  TextRef AccelationValue, BrakeFillValue, Bus1_TourqueFillValue;
  // Slot 1 is irregular here too: its acceleration and brake labels have no slot prefix, while its
  // torque label has one.
  TextRef Bus2_AccelationValue, Bus2_BrakeFillValue, Bus2_TourqueFillValue;
  TextRef Bus3_AccelationValue, Bus3_BrakeFillValue, Bus3_TourqueFillValue;
  TextRef Bus4_AccelationValue, Bus4_BrakeFillValue, Bus4_TourqueFillValue;
  TextRef Bus5_AccelationValue, Bus5_BrakeFillValue, Bus5_TourqueFillValue;
  TextRef Bus6_AccelationValue, Bus6_BrakeFillValue, Bus6_TourqueFillValue;
  // Captions announcing the next step.
  TextRef AccelationValue_nextupdate, BrakeFillValue_nextupdate, Bus1_TourqueFillValue_nextupdate;
  // A caption may stay unset without a log line, because Row checks only the bar and the price
  // label.
  TextRef Bus2_AccelationValue_nextupdate, Bus2_BrakeFillValue_nextupdate, Bus2_TourqueFillValue_nextupdate;
  TextRef Bus3_AccelationValue_nextupdate, Bus3_BrakeFillValue_nextupdate, Bus3_TourqueFillValue_nextupdate;
  TextRef Bus4_AccelationValue_nextupdate, Bus4_BrakeFillValue_nextupdate, Bus4_TourqueFillValue_nextupdate;
  TextRef Bus5_AccelationValue_nextupdate, Bus5_BrakeFillValue_nextupdate, Bus5_TourqueFillValue_nextupdate;
  TextRef Bus6_AccelationValue_nextupdate, Bus6_BrakeFillValue_nextupdate, Bus6_TourqueFillValue_nextupdate;
  // Passed along with each step and each show call, so one sprite name serves all slots.
  std::string dull_button;  // sprite of a maxed upgrade button

  // Custmise switches both on. This class has no method that switches them off again, so closing
  // the panel belongs to the derived garage.
  ObjRef custmisepanel, ApplyButton;
  // No method of this class touches the two bars; they are declared and registered here for the
  // garages that derive from it.
  ObjRef suspensionbar, camberbar;
  // Candidates for SelectTab, which takes the list of tabs from its caller and does not assume
  // these five.
  ImageRef bodypaintbutton, windowpaintbutton, suspensionbutton, camberbutton, numberplatebutton;
  std::string white, orange;  // idle and selected tab sprites
  // The garage's main controls, hidden while the upgrade or customisation panel is open.
  ObjRef TopGarage, next, prev, Bottom, Allpowerprompt;

  // Ladder steps.
  void BUS1_Acceleration() { LadderStep(1, LadderStat::Acceleration); }
  // The handler fixes the slot, but the vehicle number is asked from the garage at the moment of
  // the press. A handler therefore has to be used while its own slot's vehicle is on show, or one
  // slot's widgets are paired with another vehicle's number.
  void BUS1_BRAKES() { LadderStep(1, LadderStat::Brake); }
  void BUS1_TOURQUE() { LadderStep(1, LadderStat::Torque); }
  void BUS2_Acceleration() { LadderStep(2, LadderStat::Acceleration); }
  void BUS2_BRAKES() { LadderStep(2, LadderStat::Brake); }
  void BUS2_TOURQUE() { LadderStep(2, LadderStat::Torque); }
  void BUS3_Acceleration() { LadderStep(3, LadderStat::Acceleration); }
  void BUS3_BRAKES() { LadderStep(3, LadderStat::Brake); }
  void BUS3_TOURQUE() { LadderStep(3, LadderStat::Torque); }
  void BUS4_Acceleration() { LadderStep(4, LadderStat::Acceleration); }
  void BUS4_BRAKES() { LadderStep(4, LadderStat::Brake); }
  void BUS4_TOURQUE() { LadderStep(4, LadderStat::Torque); }
  void BUS5_Acceleration() { LadderStep(5, LadderStat::Acceleration); }
  void BUS5_BRAKES() { LadderStep(5, LadderStat::Brake); }
  void BUS5_TOURQUE() { LadderStep(5, LadderStat::Torque); }
  void BUS6_Acceleration() { LadderStep(6, LadderStat::Acceleration); }
  // This name and the next begin with Bus6, not BUS6, and they are registered below with the same
  // spelling; whatever binds them by name depends on it.
  void Bus6_BRAKES() { LadderStep(6, LadderStat::Brake); }
  void Bus6_TOURQUE() { LadderStep(6, LadderStat::Torque); }

  // Show routines: restore one slot's three rows from the store.
  void UpgradeBarShowBUS1() { UpgradeBarShow(1); }
  // These do not ask ShownSlot: each refreshes the slot in its name, whether or not that vehicle
  // is on show.
  void UpgradeBarShowBUS2() { UpgradeBarShow(2); }
  void UpgradeBarShowBUS3() { UpgradeBarShow(3); }
  void UpgradeBarShowBUS4() { UpgradeBarShow(4); }
  void UpgradeBarShowBUS5() { UpgradeBarShow(5); }
  void UpgradeBarShowBUS6() { UpgradeBarShow(6); }

  // Opens the upgrade panel on the shown vehicle's slot (only the panel when it has none).
  void Upgrade();
  // Undoes Upgrade: the main controls return, and the panel and all prompts are switched off.
  void BackfromupgradetoGarage();
  // Opens the customisation panel in place of the main controls. It does not ask for the slot, so
  // it works the same for a vehicle that has none.
  void Custmise();

  // The same by number, slot 1..6.
  void LadderStep(int slot, LadderStat stat);
  // Collects the slot's rows in the order acceleration, brake, torque. A slot outside the range
  // sends three default rows on to UpgradeLadder.
  void UpgradeBarShow(int slot);
  // The slot's row; a missing part is reported once.
  LadderRow Row(int slot, LadderStat stat);

 protected:
  // The slot of the vehicle on show, 1..6, or 0 when it has none.
  virtual int ShownSlot() = 0;
  // The number the ladder's step values are stored under at this moment.
  virtual int LadderVehicleNumber() = 0;

  // T is the derived garage whose builder is being filled. The body stands at the end of the
  // header because it loops over the field table, which itself needs the complete class.
  template <typename T>
  static void ReflectGarageTools(engine::TypeBuilder<T>& t);

  // Switches the five main controls together, so opening and closing a panel cannot leave them in
  // different states.
  void ShowMainControls(bool visible);
  // `chosen` gets the selected look, the other tabs of the list the idle one.
  void SelectTab(const ImageRef& chosen, std::initializer_list<const ImageRef*> tabs);
  // An unset reference is skipped silently; a caller that wants it logged has to call
  // ReportMissing itself, as Upgrade does for a short prompt list.
  static void SetActive(const ObjRef& obj, bool value) {
    if (obj) obj->SetActive(value);
  }
  // One error per missing scene field, however often it is needed.
  void ReportMissing(std::string_view field);

 private:
  // Field names already logged by this component; another garage object keeps its own set and
  // reports again. std::less<> lets the look-up take a string_view without building a std::string
  // first.
  std::set<std::string, std::less<>> reportedMissing_;
};

// The ladder's scene fields by slot and stat; each caption is its price label's name + "_nextupdate".
struct GarageLadderFields {
  // The name the bar is registered under, and also the name Row reports when the bar is unset.
  const char* bar;
  // A pointer to member names the field and not a particular widget, so one constant table serves
  // all garage objects; Row applies it to its own object with this->*.
  GarageTools::ImageRef GarageTools::*barField;
  const char* price;
  GarageTools::TextRef GarageTools::*priceField;
  // It has no name string beside it because registration builds one: "Bus2_BrakeFillValue" gives
  // "Bus2_BrakeFillValue_nextupdate".
  GarageTools::TextRef GarageTools::*captionField;
};

// The first index is the slot minus 1 and the second the value of LadderStat, so [1][1] holds slot
// 2's brake widgets. Row casts the stat straight to the column, so reordering the enum or the
// entries alone would pair a stat with another stat's widgets. Nothing compares a name with the
// pointer beside it, so both must be changed together.
inline const GarageLadderFields kGarageLadderFields[UpgradeLadder::kSlots][3] = {
    {{"Bus1_AccelationFill_Bar", &GarageTools::Bus1_AccelationFill_Bar, "AccelationValue",
      &GarageTools::AccelationValue, &GarageTools::AccelationValue_nextupdate},
     {"BrakeFill_Bar", &GarageTools::BrakeFill_Bar, "BrakeFillValue", &GarageTools::BrakeFillValue,
      &GarageTools::BrakeFillValue_nextupdate},
     {"Bus1_TourqueFill_Bar", &GarageTools::Bus1_TourqueFill_Bar, "Bus1_TourqueFillValue",
      &GarageTools::Bus1_TourqueFillValue, &GarageTools::Bus1_TourqueFillValue_nextupdate}},
    {{"Bus2_AccelationFill_Bar", &GarageTools::Bus2_AccelationFill_Bar, "Bus2_AccelationValue",
      &GarageTools::Bus2_AccelationValue, &GarageTools::Bus2_AccelationValue_nextupdate},
     {"Bus2_BrakeFill_Bar", &GarageTools::Bus2_BrakeFill_Bar, "Bus2_BrakeFillValue", &GarageTools::Bus2_BrakeFillValue,
      &GarageTools::Bus2_BrakeFillValue_nextupdate},
     {"Bus2_TourqueFill_Bar", &GarageTools::Bus2_TourqueFill_Bar, "Bus2_TourqueFillValue",
      &GarageTools::Bus2_TourqueFillValue, &GarageTools::Bus2_TourqueFillValue_nextupdate}},
    {{"Bus3_AccelationFill_Bar", &GarageTools::Bus3_AccelationFill_Bar, "Bus3_AccelationValue",
      &GarageTools::Bus3_AccelationValue, &GarageTools::Bus3_AccelationValue_nextupdate},
     {"Bus3_BrakeFill_Bar", &GarageTools::Bus3_BrakeFill_Bar, "Bus3_BrakeFillValue", &GarageTools::Bus3_BrakeFillValue,
      &GarageTools::Bus3_BrakeFillValue_nextupdate},
     {"Bus3_TourqueFill_Bar", &GarageTools::Bus3_TourqueFill_Bar, "Bus3_TourqueFillValue",
      &GarageTools::Bus3_TourqueFillValue, &GarageTools::Bus3_TourqueFillValue_nextupdate}},
    {{"Bus4_AccelationFill_Bar", &GarageTools::Bus4_AccelationFill_Bar, "Bus4_AccelationValue",
      &GarageTools::Bus4_AccelationValue, &GarageTools::Bus4_AccelationValue_nextupdate},
     {"Bus4_BrakeFill_Bar", &GarageTools::Bus4_BrakeFill_Bar, "Bus4_BrakeFillValue", &GarageTools::Bus4_BrakeFillValue,
      &GarageTools::Bus4_BrakeFillValue_nextupdate},
     {"Bus4_TourqueFill_Bar", &GarageTools::Bus4_TourqueFill_Bar, "Bus4_TourqueFillValue",
      &GarageTools::Bus4_TourqueFillValue, &GarageTools::Bus4_TourqueFillValue_nextupdate}},
    {{"Bus5_AccelationFill_Bar", &GarageTools::Bus5_AccelationFill_Bar, "Bus5_AccelationValue",
      &GarageTools::Bus5_AccelationValue, &GarageTools::Bus5_AccelationValue_nextupdate},
     {"Bus5_BrakeFill_Bar", &GarageTools::Bus5_BrakeFill_Bar, "Bus5_BrakeFillValue", &GarageTools::Bus5_BrakeFillValue,
      &GarageTools::Bus5_BrakeFillValue_nextupdate},
     {"Bus5_TourqueFill_Bar", &GarageTools::Bus5_TourqueFill_Bar, "Bus5_TourqueFillValue",
      &GarageTools::Bus5_TourqueFillValue, &GarageTools::Bus5_TourqueFillValue_nextupdate}},
    {{"Bus6_AccelationFill_Bar", &GarageTools::Bus6_AccelationFill_Bar, "Bus6_AccelationValue",
      &GarageTools::Bus6_AccelationValue, &GarageTools::Bus6_AccelationValue_nextupdate},
     {"Bus6_BrakeFill_Bar", &GarageTools::Bus6_BrakeFill_Bar, "Bus6_BrakeFillValue", &GarageTools::Bus6_BrakeFillValue,
      &GarageTools::Bus6_BrakeFillValue_nextupdate},
     {"Bus6_TourqueFill_Bar", &GarageTools::Bus6_TourqueFill_Bar, "Bus6_TourqueFillValue",
      &GarageTools::Bus6_TourqueFillValue, &GarageTools::Bus6_TourqueFillValue_nextupdate}},
};

// Fills a derived garage's builder with this class's fields and handlers. The strings are the
// registered names and are independent of the C++ names, so a member can be renamed here while its
// string stays the same.
template <typename T>
void GarageTools::ReflectGarageTools(engine::TypeBuilder<T>& t) {
  t.Field("upgradepanel", &GarageTools::upgradepanel).Field("upgradeprompt", &GarageTools::upgradeprompt);
  // Six slots with three stats and three widgets each give 54 fields. The first pass registers
  // "Bus1_AccelationFill_Bar", "AccelationValue" and "AccelationValue_nextupdate".
  for (const auto& slot : kGarageLadderFields)
    for (const GarageLadderFields& f : slot)
      t.Field(f.bar, f.barField).Field(f.price, f.priceField).Field(std::string(f.price) + "_nextupdate", f.captionField);
  // The fields that belong to no slot are listed by hand; a new one has to be added here as well
  // as to the class.
  t.Field("dull_button", &GarageTools::dull_button)
      .Field("custmisepanel", &GarageTools::custmisepanel)
      .Field("ApplyButton", &GarageTools::ApplyButton)
      .Field("suspensionbar", &GarageTools::suspensionbar)
      .Field("camberbar", &GarageTools::camberbar)
      .Field("bodypaintbutton", &GarageTools::bodypaintbutton)
      .Field("windowpaintbutton", &GarageTools::windowpaintbutton)
      .Field("suspensionbutton", &GarageTools::suspensionbutton)
      .Field("camberbutton", &GarageTools::camberbutton)
      .Field("numberplatebutton", &GarageTools::numberplatebutton)
      .Field("white", &GarageTools::white)
      .Field("orange", &GarageTools::orange)
      .Field("TopGarage", &GarageTools::TopGarage)
      .Field("next", &GarageTools::next)
      .Field("prev", &GarageTools::prev)
      .Field("Bottom", &GarageTools::Bottom)
      .Field("Allpowerprompt", &GarageTools::Allpowerprompt);
  // Registers the eighteen steps, the six show routines and the three panel methods. LadderStep
  // and UpgradeBarShow, which take arguments, are not registered, so a binding by name has to use
  // the wrappers.
  t.Handler("BUS1_Acceleration", &GarageTools::BUS1_Acceleration)
      .Handler("BUS1_BRAKES", &GarageTools::BUS1_BRAKES)
      .Handler("BUS1_TOURQUE", &GarageTools::BUS1_TOURQUE)
      .Handler("BUS2_Acceleration", &GarageTools::BUS2_Acceleration)
      .Handler("BUS2_BRAKES", &GarageTools::BUS2_BRAKES)
      .Handler("BUS2_TOURQUE", &GarageTools::BUS2_TOURQUE)
      .Handler("BUS3_Acceleration", &GarageTools::BUS3_Acceleration)
      .Handler("BUS3_BRAKES", &GarageTools::BUS3_BRAKES)
      .Handler("BUS3_TOURQUE", &GarageTools::BUS3_TOURQUE)
      .Handler("BUS4_Acceleration", &GarageTools::BUS4_Acceleration)
      .Handler("BUS4_BRAKES", &GarageTools::BUS4_BRAKES)
      .Handler("BUS4_TOURQUE", &GarageTools::BUS4_TOURQUE)
      .Handler("BUS5_Acceleration", &GarageTools::BUS5_Acceleration)
      .Handler("BUS5_BRAKES", &GarageTools::BUS5_BRAKES)
      .Handler("BUS5_TOURQUE", &GarageTools::BUS5_TOURQUE)
      .Handler("BUS6_Acceleration", &GarageTools::BUS6_Acceleration)
      .Handler("Bus6_BRAKES", &GarageTools::Bus6_BRAKES)
      .Handler("Bus6_TOURQUE", &GarageTools::Bus6_TOURQUE)
      .Handler("UpgradeBarShowBUS1", &GarageTools::UpgradeBarShowBUS1)
      .Handler("UpgradeBarShowBUS2", &GarageTools::UpgradeBarShowBUS2)
      .Handler("UpgradeBarShowBUS3", &GarageTools::UpgradeBarShowBUS3)
      .Handler("UpgradeBarShowBUS4", &GarageTools::UpgradeBarShowBUS4)
      .Handler("UpgradeBarShowBUS5", &GarageTools::UpgradeBarShowBUS5)
      .Handler("UpgradeBarShowBUS6", &GarageTools::UpgradeBarShowBUS6)
      .Handler("Upgrade", &GarageTools::Upgrade)
      .Handler("BackfromupgradetoGarage", &GarageTools::BackfromupgradetoGarage)
      .Handler("Custmise", &GarageTools::Custmise);
}
