/*
 * Renders a label to a white RGBA texture once and hands out the stored entry until it goes unused
 * for too long. The constructor starts SDL_ttf and picks a font file; if either fails, Get answers
 * null and nothing is drawn. Get opens one font per pixel size, and stamps entries with the
 * caller's frame number, which Evict later compares. Frame numbers must therefore come from the
 * same rising counter.
 */
#include "engine/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

TextCache::TextCache() {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) {
    Log::Warning("UI: the font library did not start ({}); texts are not drawn", TTF_GetError());
    return;
  }
  fontPath_ = FindFont();
  if (fontPath_.empty()) Log::Warning("UI: no font found (Debian's fonts-dejavu-core has one); texts are not drawn");
}

// Fonts must be closed before TTF_Quit, which shuts down the library they belong to.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfReady_) TTF_Quit();
}

std::string TextCache::FindFont() {
  namespace fs = std::filesystem;
  static const char* kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
  };
  // With an error code these calls report a missing or unreadable folder instead of throwing.
  std::error_code ec;
  for (const char* c : kCandidates)
    if (fs::is_regular_file(c, ec)) return c;
  // Any TrueType font of the system will do.
  for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".ttf" && it->is_regular_file(ec)) return it->path().string();
  return {};
}

// A failed open is stored as null too, so each size is tried and warned about once.
_TTF_Font* TextCache::Font(int px) {
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), px);
  if (!f) Log::Warning("UI: cannot open the font {} at {} px: {}", fontPath_, px, TTF_GetError());
  fonts_[px] = f;
  return f;
}

// The returned pointer stays valid while other labels are added, since map nodes do not move, but
// not once Evict drops the entry.
const TextCache::Entry* TextCache::Get(const std::string& text, int px, int wrap, Align align, long frame) {
  if (text.empty() || px < 1 || !ttfReady_ || fontPath_.empty()) return nullptr;
  if (wrap < 0) wrap = 0;
  auto key = std::make_tuple(text, px, wrap, static_cast<int>(align));
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  TTF_Font* font = Font(px);
  if (!font) return nullptr;
  // Alignment is state of the font, which labels of the same size share, so it is set before each
  // render.
  TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                         : TTF_WRAPPED_ALIGN_RIGHT);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
  if (!s) return nullptr;  // nothing visible (blanks only) or a text SDL_ttf refuses
  // RGBA32 means the byte order R, G, B, A on any machine, which is what the upload below expects.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  Entry e;
  e.width = rgba->w;
  e.height = rgba->h;
  e.lastUsed = frame;
  glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Surface rows may be padded; GL wants their length in pixels, so a pitch of 64 bytes gives 16.
  // It is reset after the upload because other uploads assume tight rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return &entries_.emplace(std::move(key), e).first->second;
}

// With frame 100 and keep 60, an entry last used at 40 stays and one from 39 goes.
void TextCache::Evict(long frame, long keep) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame - it->second.lastUsed > keep) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
