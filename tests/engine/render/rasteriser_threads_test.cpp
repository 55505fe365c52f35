// How many rasteriser threads the software renderer is given for the CPUs the process may use.
#include <gtest/gtest.h>

#include "engine/render/RenderWindow.h"

namespace engine {
namespace {

struct Case {
  int allowed, machine;
  const char* threads;
};

TEST(SoftwareRasterThreads, FollowTheCpusTheProcessMayRunOn) {
  const Case cases[] = {
      {1, 15, "0"},  // pinned to one core: the drawing thread rasterises
      {4, 15, "4"},
      {14, 15, "14"},
      {15, 15, ""},  // the whole machine: the renderer's own count
      {16, 15, ""},  // more than the machine says it has: left alone
      {0, 15, ""},   // the count could not be had
      {1, 0, ""},    // nor the machine's
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoftwareRasterThreads(c.allowed, c.machine), c.threads) << c.allowed << " of " << c.machine;
}

}  // namespace
}  // namespace engine
