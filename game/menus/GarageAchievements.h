// What the garages ask of the achievements service: whether the player is signed in, and a
// progress report. By default it is the platform's service (the engine's stand-in); tests put their
// own here. Set to null, the player counts as signed out and nothing is reported.
#pragma once
#include <functional>
#include <string>

class IAchievements {
 public:
  virtual ~IAchievements() = default;
  virtual bool IsSignedIn() const = 0;
  // progress 0..100; done runs when the service has answered (true: accepted).
  virtual void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) = 0;
};

struct GarageAchievements {
  static IAchievements* service;  // the platform's service (the engine's stand-in) with each new engine
  static constexpr const char* kAllCityCars = "achievement_all_city_cars";
};
