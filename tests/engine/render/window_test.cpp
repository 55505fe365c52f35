// The game itself draws the fixture scene: windowed on an X server of its own (Xvfb, started here
// on a free display), and headless off-screen with --render. A script takes a screenshot, and the
// picture must show the button where its rect transform puts it, in its colour, the red box where
// the camera sees it, and the sky: no blank frame. Also how the runner refuses what it cannot do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "RenderTestKit.h"
#include "TestEngine.h"
#include "app/Registration.h"
#include "engine/core/SceneFile.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/RectTransform.h"

#ifndef GAME_BINARY
#error "GAME_BINARY must name the game executable"
#endif

namespace {

namespace fs = std::filesystem;
using engine::Color;

std::string FindInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string d;
  while (std::getline(dirs, d, ':'))
    if (!d.empty() && ::access((fs::path(d) / name).c_str(), X_OK) == 0) return (fs::path(d) / name).string();
  return {};
}

// An X server on a display number it picks itself (-displayfd), so parallel tests never collide.
class XServer {
 public:
  explicit XServer(const std::string& binary) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      ::execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x900x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Outcome {
  int exitCode = -1;
  std::string err;
};

class GameRun : public ::testing::Test {
 protected:
  GameRun() : dir_(fs::temp_directory_path() / ("window-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    fs::create_directories(dir_);
  }
  ~GameRun() override { fs::remove_all(dir_); }

  // Runs the game on the fixture (or other assets) with a script; env is put before the command.
  Outcome Game(const std::string& env, const std::string& args, const std::string& script,
               const std::string& assets = RENDER_FIXTURE) {
    fs::path s = dir_ / "run.e2e";
    std::ofstream(s) << script;
    fs::path err = dir_ / "stderr";
    std::string cmd = env + " '" GAME_BINARY "' --data-dir '" + (dir_ / "data").string() + "' --assets '" + assets +
                      "' --network simulated --log-level warning --script '" + s.string() + "' " + args + " 2>'" + err.string() + "' >/dev/null";
    Outcome r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
  }
  fs::path Shot() const { return dir_ / "shot.png"; }

  // What the fixture must show at this picture size.
  void ExpectFixtureDrawn(const engine::RgbaImage& img) {
    testing_support::TestEngine t;
    app::RegisterAll();
    engine::Screen::SetResolution(img.width, img.height);
    engine::SceneManager::SetAssetsRoot(RENDER_FIXTURE);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("RenderTest")) << engine::Log::Captured().back().text;
    auto at = [&](float x, float y) { return img.At(static_cast<int>(x), img.height - 1 - static_cast<int>(y)); };

    engine::Rect button = engine::FindByPath("HUD/PlayButton")->GetComponent<engine::RectTransform>()->screenRect();
    for (auto [fx, fy] : {std::pair{0.08f, 0.1f}, {0.92f, 0.1f}, {0.08f, 0.9f}, {0.92f, 0.9f}})
      EXPECT_TRUE(render_test::Near(at(button.x + fx * button.width, button.y + fy * button.height), {0.1f, 0.25f, 0.85f}))
          << "inside the button's rectangle at " << fx << ", " << fy;
    EXPECT_FALSE(render_test::Near(at(button.x + button.width + 8, button.y + button.height / 2), {0.1f, 0.25f, 0.85f}))
        << "just right of the button";

    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    engine::Vec3 box = cam->WorldToViewportPoint({0, 1.5f, 0});
    Color red = at(box.x * img.width, box.y * img.height);
    EXPECT_GT(red.r, 0.3f);
    EXPECT_LT(red.g, red.r * 0.3f);
    EXPECT_LT(red.b, red.r * 0.3f);

    engine::Vec3 sky = cam->WorldToViewportPoint({-20, 40, 100});
    engine::Color skyThere = engine::Renderer::SkyColorToward(engine::Vec3{-20, 40, 100} - cam->transform().position());
    EXPECT_TRUE(render_test::Near(at(sky.x * img.width, sky.y * img.height), skyThere, 0.03f));
    EXPECT_TRUE(render_test::Near(engine::Renderer::SkyColor(), engine::Renderer::kDaySky, 0.001f)) << "the day's sky";

    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.pixels.size(); i += 4 * 97)
      colours.insert(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "a blank frame";
  }

  engine::RgbaImage ReadShot() {
    std::string error;
    auto img = engine::ReadPng(Shot(), error);
    EXPECT_TRUE(img) << error;
    return img ? *img : engine::RgbaImage{};
  }

  fs::path dir_;
  static inline int counter_ = 0;
};

TEST_F(GameRun, WindowedPlayShowsTheSceneOnAnXServer) {
  std::string xvfb = FindInPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian's xvfb package): no X server to open a window on";
  XServer x(xvfb);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  Outcome r = Game("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + x.display() + " SDL_AUDIODRIVER=dummy", "",
               "wait 0.3\nscreenshot \"" + Shot().string() + "\"\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  engine::RgbaImage img = ReadShot();
  EXPECT_EQ(img.width, 1280);
  EXPECT_EQ(img.height, 720);
  ExpectFixtureDrawn(img);
}

TEST_F(GameRun, WindowedPlayRunsOnRealTimeCappedAtTheFrameRate) {
  std::string xvfb = FindInPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian's xvfb package): no X server to open a window on";
  XServer x(xvfb);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  fs::path err = dir_ / "stderr";
  std::string cmd = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + x.display() + " SDL_AUDIODRIVER=dummy '" GAME_BINARY
                    "' --data-dir '" + (dir_ / "data").string() + "' --assets '" RENDER_FIXTURE "' --network simulated --seconds 1 2>'" + err.string() + "'";
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream in(err);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  int frames = 0;
  auto at = text.find("game: ");
  ASSERT_NE(at, std::string::npos) << text;
  frames = std::atoi(text.c_str() + at + 6);
  // One second of real time at 60 frames a second (the fixture draws in a few milliseconds, so
  // without the cap it would be hundreds).
  EXPECT_LE(frames, 62) << text;
  EXPECT_GE(frames, 15) << text;
  EXPECT_GE(took, 0.95);
}

TEST_F(GameRun, HeadlessRenderDrawsTheSameSceneOffScreen) {
  std::string why;
  if (!render_test::Context(why)) GTEST_SKIP() << "no off-screen OpenGL 3.3 here: " << why;
  Outcome r = Game("env -u DISPLAY -u WAYLAND_DISPLAY", "--headless --render --width 960 --height 540",
               "frames 2\nscreenshot \"" + Shot().string() + "\"\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  engine::RgbaImage img = ReadShot();
  EXPECT_EQ(img.width, 960);
  EXPECT_EQ(img.height, 540);
  ExpectFixtureDrawn(img);
}

// ---- The shipped scenes in a window: the home menu and a city level's HUD ----

class ShippedScene : public GameRun {
 protected:
  void SetUp() override {
    xvfb_ = FindInPath("Xvfb");
    if (xvfb_.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian's xvfb package): no X server to open a window on";
  }

  engine::RgbaImage Windowed(const std::string& args, const std::string& script) {
    XServer x(xvfb_);
    EXPECT_FALSE(x.display().empty()) << "Xvfb did not start";
    Outcome r = Game("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + x.display() + " SDL_AUDIODRIVER=dummy", args,
                     script + "screenshot \"" + Shot().string() + "\"\n", SHIPPED_ASSETS);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return ReadShot();
  }

  // The same scene loaded here at the picture's size, for where its rect transforms lie.
  void Layout(const engine::RgbaImage& img, const char* scene) {
    app::RegisterAll();
    engine::Screen::SetResolution(img.width, img.height);
    engine::SceneManager::SetAssetsRoot(SHIPPED_ASSETS);
    ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
  }

  static engine::Rect RectOf(const char* path) {
    engine::GameObject* o = engine::FindByPath(path);
    EXPECT_TRUE(o) << path;
    return o ? o->GetComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
  }

  static Color At(const engine::RgbaImage& img, float x, float y) {
    return img.At(static_cast<int>(x), img.height - 1 - static_cast<int>(y));
  }

  // The four points just inside the corners of a rectangle show that colour.
  static void ExpectFilled(const engine::RgbaImage& img, const engine::Rect& r, Color want, const char* what) {
    for (auto [fx, fy] : {std::pair{0.06f, 0.12f}, {0.94f, 0.12f}, {0.06f, 0.88f}, {0.94f, 0.88f}})
      EXPECT_TRUE(render_test::Near(At(img, r.x + fx * r.width, r.y + fy * r.height), want, 0.04f))
          << what << " at " << fx << ", " << fy;
  }

  // A button's face in its colour: the upper half as it is, the lower half a little darker, clear of
  // the rounded corners and the rim.
  static void ExpectButtonFace(const engine::RgbaImage& img, const engine::Rect& r, Color want, const char* what) {
    Color lower{want.r * 0.86f, want.g * 0.86f, want.b * 0.86f, 1};
    for (float fx : {0.15f, 0.5f, 0.85f}) {
      EXPECT_TRUE(render_test::Near(At(img, r.x + fx * r.width, r.y + 0.72f * r.height), want, 0.04f))
          << what << " at " << fx << ", upper half";
      EXPECT_TRUE(render_test::Near(At(img, r.x + fx * r.width, r.y + 0.22f * r.height), lower, 0.04f))
          << what << " at " << fx << ", lower half";
    }
  }

  // A white label's text: some near-white pixels inside its rectangle.
  static int WhitePixels(const engine::RgbaImage& img, const engine::Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        Color c = At(img, static_cast<float>(x), static_cast<float>(y));
        n += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
      }
    return n;
  }

  std::string xvfb_;
};

TEST_F(ShippedScene, HomeMenuDrawsItsPlayButtonWhereItsRectSays) {
  // From the first scene, as a player starts the game.
  engine::RgbaImage img = Windowed("", "wait-until-scene Home 30\nwait 0.5\n");
  ASSERT_GT(img.width, 0);
  testing_support::TestEngine t;
  Layout(img, "Home");
  const engine::Rect play = RectOf("Canvas/HomePanel/Next");
  ExpectButtonFace(img, play, {0.2f, 0.45f, 0.85f}, "the play button");
  EXPECT_GT(WhitePixels(img, play), 30) << "its label";
  EXPECT_FALSE(render_test::Near(At(img, play.x - 10, play.y + play.height / 2), {0.2f, 0.45f, 0.85f}, 0.04f))
      << "just left of the play button";
}

TEST_F(ShippedScene, CityLevelDrawsItsSpeedClockAndHealthBar) {
  engine::RgbaImage img = Windowed("--scene Play2",
                                   "set-pref int CityMode 1\nset-pref int ArrivalLevelID 0\nset-pref int ArrivalHelp 1\n"
                                   "wait 1\n");
  ASSERT_GT(img.width, 0);
  testing_support::TestEngine t;
  engine::Prefs::SetInt("CityMode", 1);
  Layout(img, "Play2");
  ExpectFilled(img, RectOf("HUD/HealthBase/HealthBar"), {0.2f, 0.9f, 0.2f}, "the full health bar");
  EXPECT_GT(WhitePixels(img, RectOf("HUD/SpeedBox/Speed")), 20) << "the speed";
  EXPECT_GT(WhitePixels(img, RectOf("HUD/BestTimeUI/Time")), 40) << "the clock";
  // The world under the HUD: the sky above the horizon and the road or grass below.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < img.pixels.size(); i += 4 * 97)
    colours.insert(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]);
  EXPECT_GT(colours.size(), 40u) << "a blank frame";
}

// The city flows of tests/e2e/screens played in a window on an X server, at a phone's wide screen
// and at an old 4:3 one: every button the flow needs answers a tap at its centre (the scripts say
// which, with expect-tappable), and the flow's last screen is drawn, not blank.
struct FlowCase {
  const char* flow;
  int width, height;
};

class CityFlow : public ShippedScene, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(CityFlow, ButtonsAnswerATapAtTheirCentreInAWindow) {
  const FlowCase& c = GetParam();
  fs::path script = fs::path(SCREEN_FLOWS) / (std::string(c.flow) + ".e2e");
  std::ifstream in(script);
  ASSERT_TRUE(in) << script;
  std::string line, args;
  while (std::getline(in, line))
    if (line.rfind("# args: ", 0) == 0) args = line.substr(8);
  XServer x(xvfb_);
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  fs::path err = dir_ / "stderr";
  std::string cmd = "cd '" + dir_.string() + "' && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + x.display() +
                    " SDL_AUDIODRIVER=dummy '" GAME_BINARY "' --data-dir '" + (dir_ / "data").string() + "' --assets '" +
                    SHIPPED_ASSETS + "' --log-level error --width " + std::to_string(c.width) + " --height " +
                    std::to_string(c.height) + " --network simulated --script '" + script.string() + "' " + args + " 2>'" + err.string() +
                    "' >/dev/null";
  int status = std::system(cmd.c_str());
  std::ifstream errIn(err);
  std::string text((std::istreambuf_iterator<char>(errIn)), {});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  std::string error;
  auto img = engine::ReadPng(dir_ / (std::string(c.flow) + ".png"), error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->width, c.width);
  EXPECT_EQ(img->height, c.height);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < img->pixels.size(); i += 4 * 97)
    colours.insert(img->pixels[i] << 16 | img->pixels[i + 1] << 8 | img->pixels[i + 2]);
  EXPECT_GT(colours.size(), 8u) << "a blank frame";  // an opaque dialog shows few colours, a blank frame one
}

std::vector<FlowCase> Flows() {
  std::vector<FlowCase> out;
  for (const char* flow :
       {"home", "settings", "garage", "level_page", "level", "pause", "result", "fail", "free_drive", "old_menus"})
    for (auto [w, h] : {std::pair{1280, 720}, {800, 600}}) out.push_back({flow, w, h});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, CityFlow, ::testing::ValuesIn(Flows()), [](const auto& info) {
  return std::string(info.param.flow) + "_" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

struct RefusalCase {
  const char* name;
  const char* env;
  const char* args;
  const char* stderrPart;
};

class Refusal : public GameRun, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, SaysWhyAndFails) {
  Outcome r = Game(GetParam().env, GetParam().args, "frames 1\nscreenshot x.png\n");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find(GetParam().stderrPart), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("x.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(RefusalCase{"ScreenshotWithNothingDrawn", "", "--headless",
                                  "run.e2e:2: cannot take a screenshot: nothing is drawn in this run"},
                      RefusalCase{"RenderWithoutHeadless", "", "--render", "--render requires --headless"},
                      RefusalCase{"WindowWithoutADisplay", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "",
                                  "cannot open a window"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
