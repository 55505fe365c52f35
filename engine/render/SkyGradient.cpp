#include "engine/render/SkyGradient.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// The triangle covers the viewport; each corner carries its view direction, interpolated unnormalised
// (exact for a pinhole camera) and normalised per pixel.
const char* kVertex = R"(#version 330 core
uniform vec3 uCorners[3];
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vDir = uCorners[gl_VertexID];
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  float up = max(normalize(vDir).y, 0.0);
  fragColor = vec4(mix(uHorizon, uZenith, sqrt(up)), 1.0);
}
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
  uCorners_ = program_.Uniform("uCorners");
  uHorizon_ = program_.Uniform("uHorizon");
  uZenith_ = program_.Uniform("uZenith");
  glGenVertexArrays(1, &vao_);
  ready_ = true;
  return true;
}

void SkyGradient::Draw(const Camera& camera, float aspect, Color horizon, float daylight) {
  if (!ready_ || camera.orthographic) return;
  if (aspect <= 0) aspect = camera.Aspect();
  float fov = camera.fieldOfView > 0.1f && camera.fieldOfView < 179 ? camera.fieldOfView : 60;
  float ty = std::tan(fov * 0.5f * 3.14159265f / 180.0f), tx = ty * aspect;
  const Transform& t = camera.transform();
  Vec3 f = t.forward(), r = t.right(), u = t.up();
  auto dir = [&](float x, float y) { return f + r * (x * tx) + u * (y * ty); };
  Vec3 c[3] = {dir(-1, -1), dir(3, -1), dir(-1, 3)};
  float corners[9];
  for (int i = 0; i < 3; ++i) {
    corners[3 * i] = c[i].x;
    corners[3 * i + 1] = c[i].y;
    corners[3 * i + 2] = c[i].z;
  }
  Color zenith = Zenith(horizon, daylight);
  program_.Use();
  glUniform3fv(uCorners_, 3, corners);
  glUniform3f(uHorizon_, horizon.r, horizon.g, horizon.b);
  glUniform3f(uZenith_, zenith.r, zenith.g, zenith.b);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
