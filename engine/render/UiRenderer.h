// Draws the screen-space canvases over the world, bottom canvas first and, within one, parents
// before children: images in their colour or their sprite (filled ones by their fill amount), texts,
// sliders' fill and handle, toggles' box, the look of controls that are not interactable or held,
// z-rotations of the objects, and minimap cameras' views inside the map. Needs a current GL context.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlProgram.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;

// A 2D affine map of screen pixels: rotations of UI objects about their pivots.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const;  // o first, then this
  bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  static Affine2 RotateAbout(Vec2 pivot, float radians);
};

// The points of an image filled by `amount` with this method, in order around the filled area.
std::vector<Vec2> FilledArea(Rect r, int fillMethod, float amount);

class UiRenderer {
 public:
  // Draws a camera's view into a pixel rectangle of the screen with the given aspect.
  using WorldView = std::function<void(const Camera&, Rect pixels, float aspect)>;

  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string& error);
  void Draw(int width, int height, const WorldView& drawWorld);

  int lastQuads() const { return quads_; }
  TextCache& texts() { return texts_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  void Begin();
  void Walk(const GameObject& obj, const UiSpace& space, const Affine2& parent);
  void DrawImage(const Image& img, Rect r, const Affine2& m, Color tint);
  void DrawText(const Text& text, const UiSpace& space, const Affine2& m, Color tint);
  void DrawSlider(const Slider& s, Rect r, const Affine2& m, Color tint);
  void DrawToggle(const Toggle& t, Rect r, const Affine2& m, Color tint);
  // A convex polygon (a fan from its first point) with UVs from its place in uvRect.
  void Polygon(const std::vector<Vec2>& points, Rect uvRect, const Affine2& m, Color c, GLuint texture);
  void Rectangle(Rect r, const Affine2& m, Color c, GLuint texture = 0);
  void Flush();

  GlProgram program_, solid_;  // textured, and plain colours
  GLint uScreen_ = -1, uTex_ = -1, uSolidScreen_ = -1;
  bool usingSolid_ = false;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  std::vector<Vertex> vertices_;
  GLuint batchTexture_ = 0;
  int width_ = 0, height_ = 0, quads_ = 0;
  long frame_ = 0;
  const WorldView* world_ = nullptr;
  SpriteCache sprites_;
  TextCache texts_;
  bool ready_ = false;
};

}  // namespace engine
