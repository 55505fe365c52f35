// The game executable: a window by default; `game --headless` runs the game on a simulated clock,
// optionally driven by a script, and `--headless --render` also draws off-screen for screenshots.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/GameApp.h"
#include "app/Script.h"

#ifndef GAME_ASSETS_DIR
// Used when the build does not define a folder; being relative, it depends on the working
// directory.
#define GAME_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
  CLI::App cli{"City and off-road driving game"};
  app::Options o;
  std::string dataDir, assetsDir = GAME_ASSETS_DIR;
  o.headless = false;
  auto* headless = cli.add_flag("--headless", o.headless, "run without a window on the simulated clock");
  cli.add_flag("--render", o.render, "with --headless: draw off-screen, so scripts can take screenshots")->needs(headless);
  cli.add_flag("--sound", o.sound,
               "with --headless: play sound through the sound device (SDL_AUDIODRIVER=dummy: a silent one)")
      ->needs(headless);
  cli.add_option("--width", o.width, "window (or off-screen picture) width in pixels")->check(CLI::Range(1, 16384));
  cli.add_option("--height", o.height, "window (or off-screen picture) height in pixels")->check(CLI::Range(1, 16384));
  cli.add_option("--data-dir", dataDir, "folder of the saved settings (default under XDG_DATA_HOME)")
      ->check(CLI::Validator(
          [](std::string& v) { return v.empty() ? std::string("must name a folder, got an empty name") : std::string(); },
          "FOLDER"));
  std::string musicDir;
  cli.add_option("--music-dir", musicDir, "folder the song picker lists (default: the XDG music folder, else ~/Music)")
      ->check(CLI::Validator(
          [](std::string& v) { return v.empty() ? std::string("must name a folder, got an empty name") : std::string(); },
          "FOLDER"));
  cli.add_option("--assets", assetsDir, "folder with scenes/, prefabs/ and config/")->capture_default_str();
  cli.add_option("--scene", o.scene, "start at this scene instead of build index 0");
  cli.add_option("--script", o.script, "run this script, then stop");
  std::string seedText, secondsText;
  auto* seed = cli.add_option("--seed", seedText, "seed of the random source (0 to 18446744073709551615)")
                   ->check(CLI::Validator(
                       [&o](std::string& v) {
                         return app::ParseSeed(v, o.seed) ? std::string()
                                                          : "must be a whole number from 0 to 18446744073709551615, got '" +
                                                                v + "'";
                       },
                       "N"));
  auto* seconds =
      cli.add_option("--seconds", secondsText, "stop after this many simulated seconds (0: set up, run no frames)")
          ->check(CLI::Validator(
              [](std::string& v) {
                double d;
                return app::ParseDouble(v, d) && d >= 0
                           ? std::string()
                           : "must be a number of seconds, 0 or more, got '" + v + "'";
              },
              "S"));
  cli.add_option("--log-level", o.logLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "warn", "error", "off"}))
      ->capture_default_str();
  cli.add_option("--network", o.network, "real or simulated (default: real in a window, simulated headless)")
      ->check(CLI::IsMember({"real", "simulated"}));
  cli.add_option("--time-hosts", o.timeHosts, "trusted-time hosts instead of the configured ones (host or http://host:port)")
      ->delimiter(',');
  cli.add_flag("--dump-prefs", o.dumpPrefs, "print every stored setting as JSON at exit");
  CLI11_PARSE(cli, argc, argv);

  o.seedGiven = seed->count() > 0;
  if (seconds->count() > 0) {
    double d = 0;
    app::ParseDouble(secondsText, d);
    o.seconds = d;
  }
  o.dataDir = dataDir.empty() ? app::DefaultDataDir() : std::filesystem::path(dataDir);
  o.assetsDir = assetsDir;
  if (!musicDir.empty()) o.musicDir = std::filesystem::absolute(std::filesystem::path(musicDir));
  app::GameApp game(o);
  return game.Run();
}
