/*
 * Finds the widgets of one upgrade row from a slot number and a stat, hands them to UpgradeLadder,
 * and swaps the garage between its main controls and its upgrade or customisation panel. Buying a
 * step and showing a slot both go through Row, which reads kGarageLadderFields. The derived garage
 * supplies the slot on show and the vehicle number a step is bought under.
 */
#include "game/menus/GarageTools.h"

#include "engine/core/Log.h"

LadderRow GarageTools::Row(int slot, LadderStat stat) {
  LadderRow row;
  // An out-of-range slot gives a default row and no error report.
  if (slot < 1 || slot > UpgradeLadder::kSlots) return row;
  // The stat's numeric value is the column, so slot 3 reads table row 2 at that column.
  const GarageLadderFields& f = kGarageLadderFields[slot - 1][static_cast<int>(stat)];
  row.bar = (this->*f.barField).get();
  row.price = (this->*f.priceField).get();
  row.caption = (this->*f.captionField).get();
  if (!row.bar) ReportMissing(f.bar);
  if (!row.price) ReportMissing(f.price);
  return row;
}

void GarageTools::LadderStep(int slot, LadderStat stat) {
  UpgradeLadder::Buy(slot, stat, Row(slot, stat), LadderVehicleNumber(), dull_button);
}

void GarageTools::UpgradeBarShow(int slot) {
  UpgradeLadder::Show(slot, {Row(slot, LadderStat::Acceleration), Row(slot, LadderStat::Brake), Row(slot, LadderStat::Torque)},
                      dull_button);
}

void GarageTools::Upgrade() {
  ShowMainControls(false);
  SetActive(upgradepanel, true);
  const int slot = ShownSlot();
  if (slot < 1 || slot > UpgradeLadder::kSlots) return;
  // Slots count from 1 and prompts from 0, so slot 6 needs six entries; a shorter list is
  // reported, not indexed.
  if (static_cast<size_t>(slot) <= upgradeprompt.size()) SetActive(upgradeprompt[slot - 1], true);
  else ReportMissing("upgradeprompt");
  UpgradeBarShow(slot);
}

void GarageTools::BackfromupgradetoGarage() {
  ShowMainControls(true);
  SetActive(upgradepanel, false);
  // Closes all prompts, so the slot that was opened need not be remembered.
  for (const ObjRef& prompt : upgradeprompt) SetActive(prompt, false);
}

void GarageTools::Custmise() {
  ShowMainControls(false);
  SetActive(custmisepanel, true);
  SetActive(ApplyButton, true);
}

void GarageTools::ShowMainControls(bool visible) {
  for (const ObjRef* control : {&TopGarage, &next, &prev, &Bottom, &Allpowerprompt}) SetActive(*control, visible);
}

void GarageTools::SelectTab(const ImageRef& chosen, std::initializer_list<const ImageRef*> tabs) {
  // Tabs are compared by the image they point to; unset ones are skipped.
  for (const ImageRef* tab : tabs)
    if (*tab) (*tab)->sprite = (tab->get() == chosen.get()) ? orange : white;
}

void GarageTools::ReportMissing(std::string_view field) {
  if (reportedMissing_.contains(field)) return;
  reportedMissing_.emplace(field);
  engine::Log::Error("{} on '{}': '{}' is not set", typeName(), gameObject().name, field);
}
