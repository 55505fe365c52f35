/*
 * Holds the fixed numbers and texts of the missions and answers lookups into them. The functions
 * keep no state, and arguments out of range give null or 0 instead of an error, so callers have to
 * check for that.
 */
#include "game/offroad/MissionTable.h"

namespace offroad {

namespace {

// One row per mission in playing order. In each row the first three numbers fall from left to
// right, and the last number rises from row to row. Values are matched to the fields of MissionRow
// by position, so reordering those fields would silently change their meaning.
constexpr MissionRow kTable[kMissions] = {
    {110, 100, 90, 500},   {100, 90, 80, 650},    {95, 85, 75, 800},     {90, 80, 70, 950},
    {55, 50, 45, 1100},    {55, 50, 45, 1300},    {65, 60, 55, 1400},    {65, 60, 55, 1600},
    {210, 130, 70, 1800},  {55, 50, 45, 2000},    {85, 80, 75, 2250},    {85, 80, 75, 2500},
    {85, 80, 75, 2750},    {70, 65, 60, 3000},    {70, 65, 60, 3250},    {100, 95, 90, 3500},
    {90, 82, 75, 3750},    {125, 118, 110, 4000}, {130, 122, 115, 4500}, {345, 335, 325, 5000},
};

}  // namespace

const MissionRow* Mission(int levelno) { return levelno >= 1 && levelno <= kMissions ? &kTable[levelno - 1] : nullptr; }

int TimeBonus(int vehicle, int stars) {
  static constexpr int kBonus[3][3] = {{25, 35, 50}, {10, 15, 25}, {0, 5, 15}};  // by 3, 2, 1 stars
  if (vehicle < 1 || vehicle > 3 || stars < 1 || stars > 3) return 0;
  // Rows run from 3 stars down to 1, columns by vehicle: vehicle 2 with 3 stars reads
  // kBonus[0][1], which is 35. Vehicle 1 with 1 star gets 0, the same as an invalid argument.
  return kBonus[3 - stars][vehicle - 1];
}

int ComfortBase(int vehicle) { return vehicle >= 1 && vehicle <= 3 ? vehicle * 100 : 0; }

FailTexts TextsFor(FailReason reason) {
  switch (reason) {
    case FailReason::TimeUp:
      return {"Time Up", "You need to be faster!", "Upgrade to get a High Speed Car!"};
    case FailReason::Crashed:
      return {"Crashed", "Oh No! Car 100% damaged.", "Upgrade to a more Powerful Car"};
    case FailReason::PassengerKilled:
    case FailReason::CivilianKilled:
      return {"Passenger Killed", "Oh No! You killed a Passenger!", "Upgrade your Car! Get stronger brakes!"};
    case FailReason::DownHill:
      return {"Down Hill", "Oh No! You fell off the hill!", "Upgrade your Car for better controls!"};
    case FailReason::WorkerKilled:
      return {"Worker Killed", "Oh No! You killed a worker!", "Upgrade your Car! Get stronger brakes!"};
    case FailReason::None:
      // None leaves the switch and gets three null texts, as does a value outside the enum.
      break;
  }
  return {nullptr, nullptr, nullptr};
}

}  // namespace offroad
