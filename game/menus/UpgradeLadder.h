// The upgrade ladder both garages sell: for each of six vehicle slots and three stats, three steps
// bought with coins ("Tcoins"), shown as a bar fill with the next step's price on the stat's button.
// It changes no driving value: it keeps the fills, the button numbers and a per-step stat value in
// the settings store, and only the garages' show routine reads them back.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Text;
}  // namespace engine

enum class LadderStat { Acceleration, Brake, Torque };

// One stat's row of the upgrade panel; any part may be missing.
struct LadderRow {
  engine::Image* bar = nullptr;
  engine::Text* price = nullptr;    // the number on the stat's upgrade button
  engine::Text* caption = nullptr;  // announces the next step; emptied once the stat is maxed
};

class UpgradeLadder {
 public:
  static constexpr int kSlots = 6;
  static constexpr int kSteps = 3;
  static constexpr std::array<int, kSteps> kCost = {500, 1000, 1500};
  static constexpr int kFirstPrice = 500;

  struct Step {
    float threshold;  // the highest fill at which the step runs
    float fill;       // the bar's fill after it
    int value;        // stored under the vehicle's value key
  };
  // slot 1..6, step 0..2.
  static const Step& StepOf(int slot, LadderStat stat, int step);

  static std::string FillKey(int slot, LadderStat stat);   // "Bus1_AccelationFill_Bar"
  static std::string ShowKey(int slot, LadderStat stat);   // "1AcclerationShow"
  static std::string ValueKey(int vehicleNumber, LadderStat stat);  // "1Accleration"

  // Runs the row's pending step (the first whose threshold the bar has not passed) when "Tcoins"
  // covers its cost; otherwise changes nothing. Returns whether a step ran. Needs the bar.
  static bool Buy(int slot, LadderStat stat, const LadderRow& row, int vehicleNumber, std::string_view dullSprite);
  // Restores one slot's rows (acceleration, brake, torque) from the store.
  static void Show(int slot, const std::array<LadderRow, 3>& rows, std::string_view dullSprite);
  // The maxed look: an empty caption, and the button (the nearest image at or above the price
  // label) gets dullSprite.
  static void ShowMaxed(const LadderRow& row, std::string_view dullSprite);
};
