#include "engine/render/SkyGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Only the part of the view above the horizon is drawn (below it the clear colour is the horizon's
// already), as bands across the screen whose corners carry the colour: a full-screen pass shaded per
// pixel costs a software renderer several milliseconds a frame.
constexpr int kBands = 12;

const char* kVertex = R"(#version 330 core
uniform float uRowY[13];
uniform vec3 uRowColor[13];
out vec3 vColor;
void main() {
  int row = gl_VertexID / 2;
  vColor = uRowColor[row];
  gl_Position = vec4(gl_VertexID % 2 == 0 ? -1.0 : 1.0, uRowY[row], 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// A deeper blue overhead by day; by night the zenith goes nearly black over a faintly lit horizon.
Color Zenith(Color horizon, float daylight) {
  float d = daylight < 0 ? 0 : (daylight > 1 ? 1 : daylight);
  return {horizon.r * (0.12f + 0.33f * d), horizon.g * (0.16f + 0.42f * d), horizon.b * (0.3f + 0.58f * d), 1};
}

}  // namespace

Color SkyGradient::Toward(Color horizon, float daylight, float up) {
  float k = std::sqrt(up > 0 ? (up < 1 ? up : 1) : 0);
  Color z = Zenith(horizon, daylight);
  return {horizon.r + (z.r - horizon.r) * k, horizon.g + (z.g - horizon.g) * k, horizon.b + (z.b - horizon.b) * k, 1};
}

SkyGradient::~SkyGradient() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyGradient::Init(std::string& error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  uRowY_ = program_.Uniform("uRowY");
  uRowColor_ = program_.Uniform("uRowColor");
  glGenVertexArrays(1, &vao_);
  ready_ = true;
  return true;
}

void SkyGradient::Draw(const Camera& camera, float aspect, Color horizon, float daylight) {
  if (!ready_ || camera.orthographic) return;
  (void)aspect;  // the bands run across the whole width; the gradient depends on height alone
  float fov = camera.fieldOfView > 0.1f && camera.fieldOfView < 179 ? camera.fieldOfView : 60;
  float ty = std::tan(fov * 0.5f * 3.14159265f / 180.0f);
  const Transform& t = camera.transform();
  Vec3 f = t.forward(), u = t.up();
  // Where the view's centre column crosses the horizon, in clip-space height.
  float bottom = -1;
  if (u.y > 1e-4f) bottom = std::max(-1.0f, -f.y / (ty * u.y));
  else if (f.y < 0) return;  // looking down past the vertical: no sky in view
  if (bottom >= 1) return;
  float ys[kBands + 1], colours[3 * (kBands + 1)];
  for (int i = 0; i <= kBands; ++i) {
    float k = static_cast<float>(i) / kBands;
    float y = bottom + (1 - bottom) * k * k;  // finer near the horizon, where the colour turns fastest
    ys[i] = y;
    Color c = Toward(horizon, daylight, (f + u * (y * ty)).Normalized().y);
    colours[3 * i] = c.r;
    colours[3 * i + 1] = c.g;
    colours[3 * i + 2] = c.b;
  }
  program_.Use();
  glUniform1fv(uRowY_, kBands + 1, ys);
  glUniform3fv(uRowColor_, kBands + 1, colours);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kBands + 1));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
