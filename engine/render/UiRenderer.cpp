#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/MiniMapController.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/TouchButton.h"

namespace engine {

namespace {

// Pixels map to clip space with the origin at the bottom left: on a screen 1920 wide, x = 0 gives
// -1, 960 gives 0 and 1920 gives 1.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vUV = aUV;
  vColor = aColor;
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// Plain colours: what the textured program gives with the white texel, without sampling it.
const char* kSolidFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The phone engine's colour-tint transition: disabled and pressed controls.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
constexpr Color kSliderFill{0.25f, 0.6f, 1, 1};
constexpr Color kKnob{0.95f, 0.95f, 0.95f, 1};
constexpr Color kCheck{0.1f, 0.55f, 0.2f, 1};

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Where a ray from `from` along angle `a` (radians) leaves r; `from` lies inside or on r.
Vec2 RayToEdge(Rect r, Vec2 from, float a) {
  float dx = std::cos(a), dy = std::sin(a);
  // Each side the ray heads towards gives a distance, and the smallest is where it leaves. Nearly
  // zero components are skipped, as dividing by them would give huge or undefined distances.
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (r.x + r.width - from.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.x - from.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.y + r.height - from.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.y - from.y) / dy);
  if (t > 1e29f) t = 0;
  return {from.x + dx * t, from.y + dy * t};
}

// fmod keeps the sign of its input, so negative angles are lifted by a full turn: -90 degrees
// becomes 270.
float NormalizeTurn(float a) {
  a = std::fmod(a, 2 * kPi);
  return a < 0 ? a + 2 * kPi : a;
}

// The object's turn about the screen's normal (counter-clockwise positive).
float ZTurn(const GameObject& obj) {
  Vec3 x = obj.transform().localRotation() * Vec3::right();
  // A right axis pointing straight along z has no direction on the screen, so it counts as
  // unturned.
  if (std::fabs(x.x) < 1e-6f && std::fabs(x.y) < 1e-6f) return 0;
  return std::atan2(x.y, x.x);
}

// The first enabled Selectable decides alone; later ones on the same object are not looked at.
// Being not interactable outranks being held.
Color TintOf(const GameObject& obj) {
  for (Selectable* s : obj.GetComponents<Selectable>()) {
    if (!s->enabled()) continue;
    if (!s->interactable) return kDisabledTint;
    if (auto* b = dynamic_cast<TouchButton*>(s); b && b->isPressed()) return kPressedTint;
    if (auto* w = dynamic_cast<SteeringWheel*>(s); w && w->isHeld()) return kPressedTint;
    return Color::white();
  }
  return Color::white();
}

}  // namespace

Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

Affine2 Affine2::RotateAbout(Vec2 p, float rad) {
  float cs = std::cos(rad), sn = std::sin(rad);
  Affine2 r;
  r.a = cs;
  r.b = sn;
  r.c = -sn;
  r.d = cs;
  // The shift puts p back where it was. For p = (10, 0) and 90 degrees the turn alone gives (0,
  // 10), so the shift is (10, -10).
  r.tx = p.x - (cs * p.x - sn * p.y);
  r.ty = p.y - (sn * p.x + cs * p.y);
  return r;
}

// An amount of 0 gives no points, which Polygon ignores. Radial shapes start with the pivot,
// because Polygon fans out from the first point. That also covers a Radial360 fill above one half,
// which is not convex.
std::vector<Vec2> FilledArea(Rect r, int method, float amount) {
  amount = Clamp01(amount);
  std::vector<Vec2> pts;
  if (amount <= 0) return pts;
  auto box = [&](Rect b) {
    pts = {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
  };
  switch (static_cast<FillMethod>(method)) {
    case FillMethod::Horizontal: box({r.x, r.y, r.width * amount, r.height}); return pts;
    case FillMethod::Vertical: box({r.x, r.y, r.width, r.height * amount}); return pts;
    default: break;
  }
  // A full radial fill is the plain box; for Radial360 the start and end rays would otherwise
  // coincide.
  if (amount >= 1) {
    box(r);
    return pts;
  }
  // Radial fills turn clockwise: 90 from the bottom-left corner starting upwards, 180 from the
  // bottom middle starting leftwards, 360 from the centre starting downwards.
  Vec2 pivot;
  float start, sweep;
  if (static_cast<FillMethod>(method) == FillMethod::Radial90) {
    pivot = {r.x, r.y};
    start = kPi / 2;
    sweep = kPi / 2;
  } else if (static_cast<FillMethod>(method) == FillMethod::Radial180) {
    pivot = {r.x + r.width / 2, r.y};
    start = kPi;
    sweep = kPi;
  } else {
    pivot = {r.x + r.width / 2, r.y + r.height / 2};
    start = -kPi / 2;
    sweep = 2 * kPi;
  }
  // Example: Radial90 at 0.5 on a 100 x 100 square at the origin starts at 90 degrees and ends at
  // 45. The rays leave at (0, 100) and (100, 100), giving one triangle with the pivot.
  float end = sweep * amount;
  std::vector<std::pair<float, Vec2>> edge;  // by how far clockwise from the start
  edge.push_back({0, RayToEdge(r, pivot, start)});
  edge.push_back({end, RayToEdge(r, pivot, start - end)});
  const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  for (Vec2 c : corners) {
    Vec2 d = c - pivot;
    // A corner lying on the pivot has no angle and is already the first point.
    if (d.x * d.x + d.y * d.y < 1e-8f) continue;
    float along = NormalizeTurn(start - std::atan2(d.y, d.x));
    // Only corners strictly between the two rays are added; the margin avoids doubling a corner
    // that a ray already hits, as (100, 100) in the example.
    if (along > 1e-5f && along < end - 1e-5f) edge.push_back({along, c});
  }
  std::sort(edge.begin(), edge.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  pts.push_back(pivot);
  for (auto& [t, p] : edge) pts.push_back(p);
  return pts;
}

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
  // The GL objects are made only after the shader builds, so without ready_ there is nothing to
  // delete.
  if (!ready_) return;
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &white_);
}

bool UiRenderer::Init(std::string& error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  uScreen_ = program_.Uniform("uScreen");
  uTex_ = program_.Uniform("uTex");
  if (!solid_.Build(kVertex, kSolidFragment, error)) return false;
  uSolidScreen_ = solid_.Uniform("uScreen");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  ready_ = true;
  return true;
}

void UiRenderer::Begin() {
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  solid_.Use();
  glUniform2f(uSolidScreen_, static_cast<float>(width_), static_cast<float>(height_));
  program_.Use();
  glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(uTex_, 0);
  usingSolid_ = false;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
}

void UiRenderer::Draw(int width, int height, const WorldView& drawWorld) {
  quads_ = 0;
  if (!ready_ || width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  frame_ = Time::frameCount();
  // Points at the caller's argument, so it is valid only during this call and cleared at the end.
  world_ = &drawWorld;
  Begin();
  for (Canvas* c : UI::Canvases()) Walk(c->gameObject(), CanvasSpace(*c), Affine2{});
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  texts_.Evict(frame_);
  world_ = nullptr;
}

// An object's own graphics and controls come before its children, which therefore cover them. The
// tint is worked out per object and not inherited, while the rotation is.
void UiRenderer::Walk(const GameObject& obj, const UiSpace& space, const Affine2& parent) {
  float turn = ZTurn(obj);
  // Layout rectangles stay unrotated; this object's turn is applied first and the parents' turns
  // after it.
  Affine2 m = turn != 0 ? parent * Affine2::RotateAbout(space.origin, turn) : parent;
  Rect r = space.ScreenRect();
  Color tint = TintOf(obj);
  for (Graphic* g : obj.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    if (auto* img = dynamic_cast<Image*>(g)) DrawImage(*img, r, m, tint);
    else if (auto* text = dynamic_cast<Text*>(g)) DrawText(*text, space, m, tint);
  }
  if (auto* s = obj.GetComponent<Slider>(); s && s->enabled()) DrawSlider(*s, r, m, tint);
  if (auto* t = obj.GetComponent<Toggle>(); t && t->enabled()) DrawToggle(*t, r, m, tint);
  if (auto* map = obj.GetComponent<MiniMapController>();
      map && map->enabled() && map->mapCamera && map->mapCamera->isActiveAndEnabled() && world_ && *world_) {
    Rect view = map->iconRoot ? map->iconRoot->screenRect() : r;
    // What is queued so far belongs under the camera's view, so it must reach the screen first.
    Flush();
    (*world_)(*map->mapCamera, view, map->mapCamera->Aspect());
    Begin();
  }
  // The camera's own aspect is used when positive; otherwise a 400 x 200 rectangle gives 2, with
  // the height held to at least 1 against division by zero.
  if (auto* view = obj.GetComponent<CameraView>();
      view && view->enabled() && view->camera && view->camera->isActiveAndEnabled() && world_ && *world_) {
    Flush();
    (*world_)(*view->camera, r, view->camera->aspect > 0 ? view->camera->aspect : r.width / std::max(r.height, 1.0f));
    Begin();
  }
  for (Transform* t : obj.transform().children()) {
    const GameObject& child = t->gameObject();
    if (!child.activeInHierarchy()) continue;
    // A disabled nested canvas hides its whole subtree.
    if (auto* c = child.GetComponent<Canvas>(); c && !c->enabled()) continue;
    Walk(child, ChildSpace(space, child), m);
  }
}

void UiRenderer::DrawImage(const Image& img, Rect r, const Affine2& m, Color tint) {
  Color c = Mul(img.color, tint);
  // Leaving before the lookup means an invisible image does not load its sprite.
  if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
  GLuint tex = img.sprite.empty() ? 0 : sprites_.Get(img.sprite);
  if (img.type == ImageType::Filled) {
    // UVs refer to the full rectangle, so a partial fill crops the sprite instead of squeezing it.
    Polygon(FilledArea(r, static_cast<int>(img.fillMethod), img.fillAmount), r, m, c, tex);
    return;
  }
  Rectangle(r, m, c, tex);
}

void UiRenderer::DrawText(const Text& text, const UiSpace& space, const Affine2& m, Color tint) {
  Color c = Mul(text.color, tint);
  if (c.a <= 0) return;
  std::string s = text.plainText();
  if (s.empty()) return;
  Rect r = space.ScreenRect();
  // Rendering at the scaled size avoids stretching glyphs: size 24 at scale 1.5 is rendered at 36
  // pixels. A result of 0 makes Get return null.
  int px = static_cast<int>(std::lround(text.fontSize * std::fabs(space.scale.y)));
  px = std::min(px, 512);
  int anchor = static_cast<int>(text.alignment);
  // Alignments count row by row from the top left: 5 is column 2, row 1, so right and middle.
  int column = anchor % 3, row = anchor / 3;
  auto align = column == 0 ? TextCache::Align::Left : column == 1 ? TextCache::Align::Center : TextCache::Align::Right;
  const TextCache::Entry* e = texts_.Get(s, px, static_cast<int>(std::lround(r.width)), align, frame_);
  if (!e) return;
  float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
  // The texture keeps its own size and is placed by the anchor: 50 pixels centred in a 200-wide
  // rectangle at x = 10 start at 85.
  float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
  float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
  if (m.identity()) {  // whole pixels keep the glyphs sharp
    x = std::round(x);
    y = std::round(y);
  }
  Flush();
  Rectangle({x, y, w, h}, m, c, e->texture);
  Flush();
}

// For a 200 x 20 slider at the origin and half value, the bar runs to x = 100 between y = 6 and
// 14, and the knob spans 94 to 106. At either end half the knob reaches outside the rectangle.
void UiRenderer::DrawSlider(const Slider& s, Rect r, const Affine2& m, Color tint) {
  if (r.width <= 0 || r.height <= 0) return;
  float t = s.normalizedValue();
  Rectangle({r.x, r.y + r.height * 0.3f, r.width * t, r.height * 0.4f}, m, Mul(kSliderFill, tint));
  float knob = r.height;
  Rectangle({r.x + r.width * t - knob * 0.3f, r.y, knob * 0.6f, knob}, m, Mul(kKnob, tint));
}

void UiRenderer::DrawToggle(const Toggle& t, Rect r, const Affine2& m, Color tint) {
  float side = std::min(r.width, r.height) * 0.8f;
  if (side <= 0) return;
  // The box sits at the left end, not the middle: a 160 x 30 toggle gets a 24-pixel box, 3 pixels
  // in from the left and bottom.
  Rect box{r.x + (r.height - side) / 2, r.y + (r.height - side) / 2, side, side};
  Rectangle(box, m, Mul(kKnob, tint));
  if (t.isOn) Rectangle({box.x + side * 0.2f, box.y + side * 0.2f, side * 0.6f, side * 0.6f}, m, Mul(kCheck, tint));
}

void UiRenderer::Rectangle(Rect r, const Affine2& m, Color c, GLuint texture) {
  Polygon({{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}, r, m, c, texture);
}

void UiRenderer::Polygon(const std::vector<Vec2>& pts, Rect uvRect, const Affine2& m, Color c, GLuint texture) {
  if (pts.size() < 3) return;
  if (!texture) texture = white_;
  if (texture != batchTexture_) {
    // Flush draws with the old batchTexture_, so it must run before the new one is stored.
    Flush();
    batchTexture_ = texture;
  }
  // UVs come from the point before rotation, so the picture turns with its shape.
  auto vertex = [&](Vec2 p) {
    float u = uvRect.width != 0 ? (p.x - uvRect.x) / uvRect.width : 0;
    float v = uvRect.height != 0 ? 1 - (p.y - uvRect.y) / uvRect.height : 0;  // textures are top row first
    Vec2 s = m.Apply(p);
    vertices_.push_back({s.x, s.y, u, v, c.r, c.g, c.b, c.a});
  };
  // Four points give the triangles 0-1-2 and 0-2-3, six vertices in all.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    vertex(pts[0]);
    vertex(pts[i]);
    vertex(pts[i + 1]);
  }
  ++quads_;
}

void UiRenderer::Flush() {
  if (vertices_.empty()) return;
  bool solid = !batchTexture_ || batchTexture_ == white_;
  if (solid != usingSolid_) {
    (solid ? solid_ : program_).Use();
    usingSolid_ = solid;
  }
  if (!solid) glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
}

}  // namespace engine
