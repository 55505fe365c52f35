// The game's window with an OpenGL 3.3 core context, through SDL2: a visible, resizable window, or
// an off-screen surface for headless runs that draw (SDL's "offscreen" driver on EGL, which needs no
// display; failing that a hidden window, which does). Mesa's software renderer is enough for both.
#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Game";
  int width = 1280, height = 720;
  bool offscreen = false;
};

// What LP_NUM_THREADS, the number of rasteriser threads of Mesa's software renderer, should be for a
// process that may run on `allowedCpus` of the machine's `machineCpus`: that renderer starts one a
// CPU of the machine, which on fewer CPUs only take turns with the drawing thread. On one CPU it is
// "0" (the drawing thread rasterises itself); empty when the machine's count is right already.
std::string SoftwareRasterThreads(int allowedCpus, int machineCpus);

class RenderWindow {
 public:
  // Null, with a message, when no window or context can be had.
  static std::unique_ptr<RenderWindow> Open(const WindowOptions& options, std::string& error);
  ~RenderWindow();
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  void Swap();
  // The drawable size in pixels, and the window size in the units of SDL's pointer events.
  int pixelWidth() const;
  int pixelHeight() const;
  int width() const;
  int height() const;
  bool offscreen() const { return offscreen_; }
  // What SDL and OpenGL run on, for the log: "x11, llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa".
  std::string description() const;
  SDL_Window* sdl() const { return window_; }

 private:
  RenderWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  int offscreenWidth_ = 0, offscreenHeight_ = 0;
};

}  // namespace engine
