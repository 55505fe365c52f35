/*
 * Sells the upgrade steps of a vehicle slot and redraws them from the store. No step counter is
 * kept: Buy finds the pending step by comparing the bar's present fill with the table's
 * thresholds, so the bar must show the right slot's fill before Buy runs. Buy saves the fill and
 * the button number under the keys that Show reads back.
 */
#include "game/menus/UpgradeLadder.h"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using Step = UpgradeLadder::Step;

// Each step's new fill lies at or below the next step's threshold, several exactly on it, so the
// constants and the bar's fill must be the same single-precision values for the steps to chain.
// The torque rows of slots 2 to 4 reach 0.52 at step 1, so their step 2 runs up to 0.52.
constexpr Step kLadder[UpgradeLadder::kSlots][3][UpgradeLadder::kSteps] = {
    {{{0.5f, 0.58f, 55}, {0.6f, 0.65f, 60}, {0.65f, 0.72f, 65}},
     {{0.2f, 0.3f, 25}, {0.3f, 0.45f, 28}, {0.45f, 0.5f, 32}},
     {{0.4f, 0.5f, 42}, {0.5f, 0.6f, 46}, {0.6f, 0.7f, 49}}},
    {{{0.5f, 0.6f, 55}, {0.6f, 0.7f, 62}, {0.7f, 0.8f, 66}},
     {{0.3f, 0.4f, 34}, {0.4f, 0.5f, 38}, {0.5f, 0.6f, 42}},
     {{0.42f, 0.52f, 48}, {0.52f, 0.6f, 52}, {0.6f, 0.7f, 49}}},
    {{{0.5f, 0.6f, 58}, {0.6f, 0.7f, 62}, {0.7f, 0.85f, 66}},
     {{0.3f, 0.4f, 34}, {0.4f, 0.5f, 38}, {0.5f, 0.6f, 42}},
     {{0.42f, 0.52f, 48}, {0.52f, 0.6f, 52}, {0.6f, 0.7f, 49}}},
    {{{0.5f, 0.6f, 55}, {0.6f, 0.7f, 62}, {0.7f, 0.8f, 66}},
     {{0.3f, 0.4f, 34}, {0.4f, 0.5f, 38}, {0.5f, 0.6f, 42}},
     {{0.42f, 0.52f, 48}, {0.52f, 0.6f, 52}, {0.6f, 0.7f, 49}}},
    {{{0.64f, 0.7f, 68}, {0.7f, 0.78f, 72}, {0.78f, 0.88f, 75}},
     {{0.4f, 0.5f, 45}, {0.5f, 0.6f, 48}, {0.6f, 0.7f, 54}},
     {{0.5f, 0.55f, 52}, {0.55f, 0.65f, 54}, {0.65f, 0.78f, 56}}},
    {{{0.6f, 0.7f, 74}, {0.7f, 0.8f, 78}, {0.8f, 0.9f, 80}},
     {{0.45f, 0.55f, 48}, {0.55f, 0.65f, 52}, {0.65f, 0.75f, 55}},
     {{0.5f, 0.6f, 52}, {0.6f, 0.68f, 55}, {0.68f, 0.78f, 57}}},
};

// The button number after each step.
constexpr std::array<int, UpgradeLadder::kSteps> kPriceAfter = {1000, 1500, 1500};

// The stored keys keep the game's spellings: "Accelation"/"Tourque" in the fill keys,
// "Accleration" in the show and value keys.
const char* FillName(LadderStat s) {
  switch (s) {
    case LadderStat::Acceleration: return "AccelationFill_Bar";
    case LadderStat::Brake: return "BrakeFill_Bar";
    case LadderStat::Torque: return "TourqueFill_Bar";
  }
  return "";
}

const char* StatName(LadderStat s) {
  switch (s) {
    case LadderStat::Acceleration: return "Accleration";
    case LadderStat::Brake: return "Brake";
    case LadderStat::Torque: return "Torque";
  }
  return "";
}

// The enum's order is also the order of the stats in kLadder and in the rows given to Show, so the
// three must change together.
int Index(LadderStat s) { return static_cast<int>(s); }

}  // namespace

// Slots count from 1 and steps from 0, hence the one subtraction. The range is the caller's duty:
// Buy and Show turn away slots outside 1..6 first.
const UpgradeLadder::Step& UpgradeLadder::StepOf(int slot, LadderStat stat, int step) {
  return kLadder[slot - 1][Index(stat)][step];
}

std::string UpgradeLadder::FillKey(int slot, LadderStat stat) { return fmt::format("Bus{}_{}", slot, FillName(stat)); }

std::string UpgradeLadder::ShowKey(int slot, LadderStat stat) { return fmt::format("{}{}Show", slot, StatName(stat)); }

std::string UpgradeLadder::ValueKey(int vehicleNumber, LadderStat stat) {
  return fmt::format("{}{}", vehicleNumber, StatName(stat));
}

// For example, slot 1's acceleration bar at 0.58 has passed 0.5 but not 0.6, so step 1 is pending:
// it takes 1000 coins, moves the bar to 0.65, puts 1500 on the button and stores 60 as the value.
bool UpgradeLadder::Buy(int slot, LadderStat stat, const LadderRow& row, int vehicleNumber,
                        std::string_view dullSprite) {
  if (!row.bar || slot < 1 || slot > kSlots) return false;
  const float fill = row.bar->fillAmount;
  // The comparison is strict because a fill equal to a threshold still belongs to that step: slot
  // 2's brake stands at 0.4 after step 0, and step 1 starts at 0.4.
  int step = 0;
  while (step < kSteps && fill > StepOf(slot, stat, step).threshold) ++step;
  // A maxed bar must leave before the cost is looked up, as kCost has no entry for step 3.
  if (step == kSteps || engine::Prefs::GetInt("Tcoins") < kCost[step]) return false;

  const Step& s = StepOf(slot, stat, step);
  row.bar->fillAmount = s.fill;
  // The check above guarantees that the balance covers the cost, so it cannot fall below 0.
  engine::Prefs::SetInt("Tcoins", engine::SaturatingAdd(engine::Prefs::GetInt("Tcoins"), -kCost[step]));
  int shown = kPriceAfter[step];
  if (row.price) {
    row.price->text = std::to_string(shown);
    shown = std::atoi(row.price->text.c_str());
  }
  if (step == kSteps - 1) ShowMaxed(row, dullSprite);

  // The show and fill keys belong together: Show takes a stored fill as the sign that the button
  // number is stored too.
  engine::Prefs::SetInt(ShowKey(slot, stat), shown);
  engine::Prefs::SetFloat(FillKey(slot, stat), s.fill);
  engine::Prefs::SetInt(ValueKey(vehicleNumber, stat), s.value);
  return true;
}

void UpgradeLadder::Show(int slot, const std::array<LadderRow, 3>& rows, std::string_view dullSprite) {
  if (slot < 1 || slot > kSlots) return;
  constexpr LadderStat kStats[] = {LadderStat::Acceleration, LadderStat::Brake, LadderStat::Torque};
  for (LadderStat stat : kStats) {
    const LadderRow& row = rows[Index(stat)];
    const std::string fillKey = FillKey(slot, stat), showKey = ShowKey(slot, stat);
    // Without a stored fill the bar is left alone, so its starting fill has to come from
    // elsewhere.
    if (engine::Prefs::HasKey(fillKey)) {
      if (row.price) row.price->text = std::to_string(engine::Prefs::GetInt(showKey, 0));
      if (row.bar) row.bar->fillAmount = engine::Prefs::GetFloat(fillKey);
    } else {
      if (row.price) row.price->text = std::to_string(kFirstPrice);
      engine::Prefs::SetInt(showKey, kFirstPrice);
    }
  }
  // A stat is maxed once its stored fill reaches the last step's, 0.72 for slot 1's acceleration;
  // a stat never bought counts as 0.
  for (LadderStat stat : kStats)
    if (engine::Prefs::GetFloat(FillKey(slot, stat), 0) >= StepOf(slot, stat, kSteps - 1).fill)
      ShowMaxed(rows[Index(stat)], dullSprite);
}

void UpgradeLadder::ShowMaxed(const LadderRow& row, std::string_view dullSprite) {
  if (row.caption) row.caption->text.clear();
  // The button is found by way of the price label, so without one only the caption changes.
  if (!row.price) return;
  if (auto* button = row.price->gameObject().GetComponentInParent<engine::Image>())
    button->sprite = std::string(dullSprite);
}
