#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/MiniMapController.h"

namespace engine {

Renderer::Renderer() = default;

// The three GL names are zero until a first Capture. scene_ and ui_ are destroyed after this body,
// so the context must stay current until the whole object is gone.
Renderer::~Renderer() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
  if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
}

bool Renderer::Init(std::string& error) {
  if (!scene_.Init(error)) {
    error = "the world's shaders: " + error;
    return false;
  }
  if (!sky_.Init(error)) {
    error = "the sky's shaders: " + error;
    return false;
  }
  if (!ui_.Init(error)) {
    error = "the UI's shaders: " + error;
    return false;
  }
  ready_ = true;
  return true;
}

// Map cameras are collected first so that the fallback loop can pass over them; null leaves a
// frame of sky and canvases.
Camera* Renderer::MainCamera() {
  if (Camera* c = Camera::main()) return c;
  std::set<const Camera*> maps;
  for (MiniMapController* m : FindObjectsOfType<MiniMapController>())
    if (m->mapCamera) maps.insert(m->mapCamera.get());
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled() && !maps.count(c)) return c;
  return nullptr;
}

Color Renderer::SkyColor() {
  Material* sky = RenderSettings::skybox();
  if (!sky) return kNoSky;
  float t = Clamp01(sky->GetFloat("_Blend"));
  // Linear mix per channel: a _Blend of 0.5 gives red 0.55 + (0.04 - 0.55) * 0.5 = 0.295.
  Color c{kDaySky.r + (kNightSky.r - kDaySky.r) * t, kDaySky.g + (kNightSky.g - kDaySky.g) * t,
          kDaySky.b + (kNightSky.b - kDaySky.b) * t, 1};
  if (sky->HasProperty("_Tint")) {
    Color tint = sky->GetColor("_Tint");
    c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, 1};
  }
  return c;
}

Color Renderer::SkyColorToward(Vec3 direction) {
  return SkyGradient::Toward(SkyColor(), Daylight(), direction.Normalized().y);
}

float Renderer::Daylight() { return 1 - Clamp01(RenderSettings::ambientBlend()); }

void Renderer::DrawWorldInto(const Camera& camera, Rect px, float aspect, int fullWidth, int fullHeight, bool cleared) {
  int x = static_cast<int>(std::floor(px.x)), y = static_cast<int>(std::floor(px.y));
  int w = static_cast<int>(std::ceil(px.x + px.width)) - x, h = static_cast<int>(std::ceil(px.y + px.height)) - y;
  if (w <= 0 || h <= 0) return;
  SceneLight light{SkyColor(), Daylight()};
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(std::max(x, 0), std::max(y, 0), std::min(w, fullWidth - std::max(x, 0)), std::min(h, fullHeight - std::max(y, 0)));
  if (!cleared) {
    glClearColor(light.sky.r, light.sky.g, light.sky.b, 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  sky_.Draw(camera, aspect, light.sky, light.daylight);
  scene_.Draw(camera, aspect, light, false);
  stats_.instances += scene_.lastInstances();
  stats_.drawCalls += scene_.lastDrawCalls();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fullWidth, fullHeight);
}

void Renderer::Draw(int width, int height) {
  stats_ = {};
  if (!ready_ || width <= 0 || height <= 0) return;
  // Every camera of the frame draws from one list of the world's renderers.
  scene_.Collect(Time::frameCount());
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  Color sky = SkyColor();
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (Camera* cam = MainCamera()) {
    // The camera's own aspect when it has one; otherwise the screen's. The screen was just cleared
    // to the sky it would clear to.
    DrawWorldInto(*cam, {0, 0, static_cast<float>(width), static_cast<float>(height)},
                  cam->aspect > 0 ? cam->aspect : static_cast<float>(width) / height, width, height, true);
  }
  ui_.Draw(width, height, [&](const Camera& c, Rect px, float aspect) { DrawWorldInto(c, px, aspect, width, height, false); });
  stats_.uiShapes = ui_.lastQuads();
}

std::optional<RgbaImage> Renderer::Capture(int width, int height, std::string& error) {
  if (!ready_) {
    error = "the renderer did not start";
    return std::nullopt;
  }
  if (width <= 0 || height <= 0) {
    error = "the picture has no size";
    return std::nullopt;
  }
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  // The target is kept between calls; only a new size allocates storage again, under the same
  // names.
  if (!fbo_ || fboWidth_ != width || fboHeight_ != height) {
    if (!fbo_) {
      glGenFramebuffers(1, &fbo_);
      glGenRenderbuffers(1, &colorRb_);
      glGenRenderbuffers(1, &depthRb_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    fboWidth_ = width;
    fboHeight_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    error = "the off-screen target cannot be made";
    return std::nullopt;
  }
  Draw(width, height);
  RgbaImage img(width, height);
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  // Rows are width * 4 bytes, a multiple of 4, so GL adds no padding between them.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {  // GL's first row is the bottom one
    // With a height of 3, picture row 0 is copied from GL row 2.
    std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride, &img.pixels[static_cast<size_t>(y) * stride]);
  }
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // a screen has no see-through pixels
  return img;
}

}  // namespace engine
