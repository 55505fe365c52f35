#include "engine/render/RenderWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <sched.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace engine {

namespace {

bool StartVideo(const char* driver, std::string& error) {
  // SDL picks its driver during initialisation, so the hint has to be set before it. An
  // SDL_VIDEODRIVER environment variable outranks a hint set this way.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver ? driver : "");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  error = SDL_GetError();
  return false;
}

// Mesa's software renderer counts the machine's CPUs, not those the process may run on (taskset).
void FitSoftwareRasteriserToCpus() {
  if (std::getenv("LP_NUM_THREADS")) return;  // a value set from outside wins
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  std::string threads = SoftwareRasterThreads(CPU_COUNT(&set), static_cast<int>(std::thread::hardware_concurrency()));
  if (!threads.empty()) setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

}  // namespace

std::string SoftwareRasterThreads(int allowedCpus, int machineCpus) {
  if (allowedCpus <= 0 || allowedCpus >= machineCpus) return {};
  return allowedCpus == 1 ? "0" : std::to_string(allowedCpus);
}

std::unique_ptr<RenderWindow> RenderWindow::Open(const WindowOptions& o, std::string& error) {
  // Nothing reads SDL's events off-screen, so Ctrl+C must stay the shell's there; a window turns it
  // into a close, and the game quits as it would from the window.
  if (o.offscreen) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if defined(__SANITIZE_THREAD__)
  // Mesa's software rasterizer hands its work to threads of its own, built without ThreadSanitizer,
  // which would then report the driver's hand-offs as races. With none it draws the same pictures on
  // the calling thread. A value set from outside wins.
  setenv("LP_NUM_THREADS", "0", 0);
#endif
  FitSoftwareRasteriserToCpus();
  std::string why;
  bool started = false;
  if (o.offscreen) {
    started = StartVideo("offscreen", why);
    if (!started) started = StartVideo(nullptr, why);
  } else {
    started = StartVideo(nullptr, why);
  }
  if (!started) {
    error = o.offscreen ? "cannot draw off-screen: " + why : "cannot open a window (" + why + "); run with --headless";
    return nullptr;
  }
  // Without a display SDL falls back on drivers that show nothing; a window must be seen, unless
  // SDL_VIDEODRIVER asks for exactly that.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!o.offscreen && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
      !(asked && !std::strcmp(asked, driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "cannot open a window: there is no display (set DISPLAY, or run with --headless)";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | (o.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
  SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
            " is too old; 3.3 is needed";
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Frames are paced by the game's own cap; vertical sync, where there is one, only smooths them.
  if (!o.offscreen) SDL_GL_SetSwapInterval(1);
  std::unique_ptr<RenderWindow> rw(new RenderWindow());
  rw->window_ = win;
  rw->context_ = ctx;
  rw->offscreen_ = o.offscreen;
  rw->offscreenWidth_ = w;
  rw->offscreenHeight_ = h;
  return rw;
}

RenderWindow::~RenderWindow() {
  // The context goes before the window it was made for, and the video subsystem last; the quit
  // pairs with the successful start in StartVideo.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderWindow::Swap() { SDL_GL_SwapWindow(window_); }

// Counts real pixels, as glViewport needs. On a high-density display this can exceed width(), for
// example 2560 for a window 1280 wide.
int RenderWindow::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w > 0 ? w : offscreenWidth_;
}

int RenderWindow::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h > 0 ? h : offscreenHeight_;
}

// Measured in SDL's window units, the ones its mouse events use, not in pixels.
int RenderWindow::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w > 0 ? w : offscreenWidth_;
}

int RenderWindow::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h > 0 ? h : offscreenHeight_;
}

std::string RenderWindow::description() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    // glGetString returns null on an error, and building a std::string from null is undefined.
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string(driver ? driver : "?") + ", " + str(GL_RENDERER) + ", " + str(GL_VERSION);
}

}  // namespace engine
