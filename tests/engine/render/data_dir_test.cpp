// Where the game keeps its data when --data-dir names no folder: the XDG data home, or its default
// when the variable is unset, empty or relative (a relative value is invalid and ignored).
#include <gtest/gtest.h>

#include "app/GameApp.h"

namespace {

TEST(DataDir, FollowsTheXdgDataHomeOnlyWhenItIsAbsolute) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* want;
  } cases[] = {
      {"/srv/data", "/home/ann", "/srv/data/drivinggame"},
      {nullptr, "/home/ann", "/home/ann/.local/share/drivinggame"},
      {"", "/home/ann", "/home/ann/.local/share/drivinggame"},
      {"data", "/home/ann", "/home/ann/.local/share/drivinggame"},
      {"./data", "/home/ann", "/home/ann/.local/share/drivinggame"},
      {"~/data", "/home/ann", "/home/ann/.local/share/drivinggame"},
      {nullptr, nullptr, "/tmp/.local/share/drivinggame"},
      {"rel", "", "/tmp/.local/share/drivinggame"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::DataDirFor(c.xdg, c.home).string(), c.want)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
}

}  // namespace
