// The achievements stand-in: reports are recorded only for a signed-in player, and every report's
// callback arrives on a later frame.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/services/Achievements.h"

namespace engine {
namespace {

TEST(AchievementsStandIn, RecordsReportsOfASignedInPlayerAndAnswersOnALaterFrame) {
  testing_support::TestEngine t;
  std::vector<bool> answers;
  Achievements::ReportProgress("a", 100, [&](bool ok) { answers.push_back(ok); });
  Achievements::SetSignedIn(true);
  Achievements::ReportProgress("b", 50, [&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(answers.empty());
  t.Frames(1);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  ASSERT_EQ(Achievements::reports().size(), 1u);
  EXPECT_EQ(Achievements::reports()[0].id, "b");
  EXPECT_EQ(Achievements::reports()[0].progress, 50);
}

}  // namespace
}  // namespace engine
