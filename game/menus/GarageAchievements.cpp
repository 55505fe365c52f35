/*
 * Adapts the engine's static achievement calls to IAchievements through one file-local object,
 * which the shared service pointer refers to by default.
 */
#include "game/menus/GarageAchievements.h"

#include "engine/core/Statics.h"
#include "engine/services/Achievements.h"

namespace {

// The platform's achievements service: the engine's stand-in.
class PlatformAchievements : public IAchievements {
 public:
  bool IsSignedIn() const override { return engine::Achievements::IsSignedIn(); }
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override {
    engine::Achievements::ReportProgress(achievementId, progress, std::move(done));
  }
};

PlatformAchievements platform;

}  // namespace

IAchievements* GarageAchievements::service = &platform;
// The comma expression lets the registration run during static initialisation. The callback puts
// the default back, so a replaced service does not carry over.
static const bool kResetService = (engine::RunStatics::Register([] { GarageAchievements::service = &platform; }), true);
