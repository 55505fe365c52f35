// The twenty missions' time limits, star thresholds and rewards, the vehicles' time and comfort
// bonuses, and the fail box's texts.
#pragma once
#include <string>

namespace offroad {

constexpr int kMissions = 20;
constexpr int kVehicles = 6;

struct MissionRow {
  float T1, T2, T3;  // time limit; elapsed-time thresholds of the 2- and 1-star bands
  int reward;
};

// Mission 1..20; null outside.
const MissionRow* Mission(int levelno);

// The time bonus of a star band (3, 2, 1) for a vehicle 1..6; vehicles 4 to 6 and other values get 0.
int TimeBonus(int vehicle, int stars);
// The comfort base of a vehicle: 100, 200, 300 for vehicles 1..3, none (0) for the others.
int ComfortBase(int vehicle);

enum class FailReason { None, TimeUp, Crashed, PassengerKilled, DownHill, WorkerKilled, CivilianKilled };

struct FailTexts {
  const char* title;
  const char* reason;
  const char* suggestion;
};
FailTexts TextsFor(FailReason reason);

}  // namespace offroad
