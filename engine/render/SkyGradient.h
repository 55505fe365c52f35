// The sky behind the world: from the horizon (the sky colour the fog also fades to, so far shapes
// melt into it) up to a deeper zenith, by the height of the camera's view direction. Drawn before
// the world, without depth, over the part of the view above the horizon; orthographic cameras (the
// minimaps) keep the flat clear colour.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"

namespace engine {

class Camera;

class SkyGradient {
 public:
  SkyGradient() = default;
  ~SkyGradient();
  SkyGradient(const SkyGradient&) = delete;
  SkyGradient& operator=(const SkyGradient&) = delete;

  // The sky's colour looking along a direction whose (unit) height is `up`: the horizon's at and
  // below it, deepening towards the zenith. What Draw shades each pixel with.
  static Color Toward(Color horizon, float daylight, float up);

  bool Init(std::string& error);
  // aspect <= 0 uses the camera's own; daylight 1 day, 0 night.
  void Draw(const Camera& camera, float aspect, Color horizon, float daylight);

 private:
  GlProgram program_;
  GLint uRowY_ = -1, uRowColor_ = -1;
  GLuint vao_ = 0;
  bool ready_ = false;
};

}  // namespace engine
