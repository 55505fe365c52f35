// Stand-in for the platform's achievements service: whether the player is signed in, and progress
// reports (0..100 by achievement id), recorded so tests and scripts can read them. A report's
// completion callback arrives on a later frame; it says false while the player is signed out.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Achievements {
 public:
  struct Report {
    std::string id;
    double progress = 0;
  };

  static bool IsSignedIn();
  static void SetSignedIn(bool signedIn);
  static void ReportProgress(const std::string& id, double progress, std::function<void(bool)> done);
  // Every accepted report so far, in order.
  static const std::vector<Report>& reports();
  static void ClearReports();
};

}  // namespace engine
