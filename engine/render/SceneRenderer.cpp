#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TerrainRenderer.h"

namespace engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec3 iN0;
layout(location = 7) in vec3 iN1;
layout(location = 8) in vec3 iN2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iEmission;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform float uNight;
out vec3 vNormal;
out vec4 vColor;
out float vDist;
flat out float vGlow;
void main() {
  vec4 world = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
  vNormal = mat3(iN0, iN1, iN2) * aNormal;
  vColor = iColor;
  // Lamps glow a little by day and fully at night.
  vGlow = clamp(iEmission * mix(0.35, 1.0, uNight), 0.0, 1.0);
  vDist = distance(world.xyz, uCamPos);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vDist;
flat in float vGlow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float sun = max(dot(n, uSunDir), 0.0);
  vec3 light = uAmbient * (0.75 + 0.25 * n.y) + uSunColor * sun;
  float fog = clamp((vDist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb * mix(light, vec3(1.0), vGlow), uFogColor, fog * fog), vColor.a);
}
)";

constexpr int kInstanceFloats = 30;
// Towards the sun: high, behind the usual camera's right shoulder, so faces turned to the camera are lit.
const Vec3 kSunDir = Vec3{0.4f, 0.8f, -0.45f}.Normalized();

void SetInstanceAttributes() {
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 4 * i));
    glVertexAttribDivisor(2 + i, 1);
  }
  for (int i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(6 + i);
    glVertexAttribPointer(6 + i, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * (16 + 3 * i)));
    glVertexAttribDivisor(6 + i, 1);
  }
  glEnableVertexAttribArray(9);
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 25));
  glVertexAttribDivisor(9, 1);
  glEnableVertexAttribArray(10);
  glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 29));
  glVertexAttribDivisor(10, 1);
}

void FillInstance(float* out, const Mat4& model, Color c, float emission) {
  std::memcpy(out, model.m.data(), 16 * sizeof(float));
  auto n = NormalMatrix(model);
  std::memcpy(out + 16, n.data(), 9 * sizeof(float));
  out[25] = c.r;
  out[26] = c.g;
  out[27] = c.b;
  out[28] = c.a;
  out[29] = emission;
}

uint32_t LayerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

// The length of a column is the scale along that local axis, whatever the rotation.
float ColumnLength(const Mat4& m, int c) { return std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c)); }

size_t Signature(int resolution, Vec2 size, float maxHeight, const std::vector<float>& heights, bool floor) {
  size_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(&resolution, sizeof resolution);
  mix(&size, sizeof size);
  mix(&maxHeight, sizeof maxHeight);
  mix(&floor, sizeof floor);
  if (!heights.empty()) mix(heights.data(), heights.size() * sizeof(float));
  return h;
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
  if (!ready_) return;
  for (auto& m : shapes_) Free(m);
  for (auto& [k, m] : capsules_) Free(m);
  for (auto& [k, t] : terrains_) Free(t.mesh);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool SceneRenderer::Init(std::string& error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  uViewProj_ = program_.Uniform("uViewProj");
  uCamPos_ = program_.Uniform("uCamPos");
  uSunDir_ = program_.Uniform("uSunDir");
  uSunColor_ = program_.Uniform("uSunColor");
  uAmbient_ = program_.Uniform("uAmbient");
  uFogColor_ = program_.Uniform("uFogColor");
  uFog_ = program_.Uniform("uFog");
  uNight_ = program_.Uniform("uNight");
  glGenBuffers(1, &instanceVbo_);
  for (int s = 0; s < 5; ++s) shapes_[s] = Upload(BuildPrimitive(static_cast<PrimitiveShape>(s)), true);
  ready_ = true;
  return true;
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& d, bool instanced) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  std::vector<float> interleaved;
  interleaved.reserve(d.positions.size() * 6);
  for (size_t i = 0; i < d.positions.size(); ++i) {
    Vec3 p = d.positions[i], n = d.normals[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(), GL_STATIC_DRAW);
  m.count = static_cast<GLsizei>(d.indices.size());
  if (instanced) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    SetInstanceAttributes();
  }
  glBindVertexArray(0);
  return m;
}

// The reset makes a second call harmless and leaves vao at 0, which DrawTerrains takes as no mesh.
void SceneRenderer::Free(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  m = {};
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(PrimitiveShape shape, Vec3 scale, uint32_t& order) {
  if (shape != PrimitiveShape::Capsule) {
    order = static_cast<uint32_t>(shape);
    return shapes_[static_cast<int>(shape)];
  }
  float width = std::max(std::max(scale.x, scale.z), 1e-6f);
  int key = std::clamp(static_cast<int>(std::lround(scale.y / width * 10)), 10, 200);
  order = static_cast<uint32_t>(std::size(shapes_) + key);
  auto it = capsules_.find(key);
  if (it == capsules_.end()) it = capsules_.emplace(key, Upload(BuildPrimitive(shape, key / 10.0f), true)).first;
  return it->second;
}

void SceneRenderer::Collect(long frame) {
  items_.clear();
  terrainItems_.clear();
  if (!ready_) return;
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
    if (!r->enabled()) continue;
    Color c = r->drawColor();
    if (c.a <= 0) continue;
    Mat4 model = LocalToWorld(r->transform()) * Mat4::Translate(r->center) * Mat4::Scale(r->size);
    Item& it = items_.emplace_back();
    Vec3 scale{ColumnLength(model, 0), ColumnLength(model, 1), ColumnLength(model, 2)};
    it.centre = {model.at(0, 3), model.at(1, 3), model.at(2, 3)};
    it.radius = 0.5f * std::sqrt(scale.x * scale.x + scale.y * scale.y + scale.z * scale.z);
    uint32_t order = 0;
    it.mesh = &MeshFor(r->shape, scale, order);
    it.mirrored = model.Determinant3() < 0;
    it.twoSided = r->shape == PrimitiveShape::Plane;
    it.seeThrough = c.a < 1;
    it.batch = order << 2 | (it.mirrored ? 2u : 0u) | (it.twoSided ? 1u : 0u);
    it.layerBit = LayerBit(r->gameObject().layer);
    FillInstance(it.data, model, c, r->emission);
  }
  for (HeightFieldCollider* f : FindObjectsOfType<HeightFieldCollider>()) {
    if (!f->enabled()) continue;
    AddTerrain(f, frame, f->resolution, f->size, f->maxHeight, f->heights, true,
               LocalToWorld(f->transform()) * Mat4::Translate(f->center), kTerrainColor);
  }
  for (TerrainRenderer* r : FindObjectsOfType<TerrainRenderer>()) {
    if (!r->enabled() || r->color.a <= 0) continue;
    AddTerrain(r, frame, r->resolution, r->size, r->maxHeight, r->heights, r->drawFloor, LocalToWorld(r->transform()),
               r->color);
  }
  // Terrains that were destroyed (or not drawn for a while) give back their buffers.
  for (auto it = terrains_.begin(); it != terrains_.end();) {
    if (frame - it->second.lastFrame > 120) {
      Free(it->second.mesh);
      it = terrains_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::AddTerrain(const Component* owner, long frame, int resolution, Vec2 size, float maxHeight,
                               const std::vector<float>& heights, bool floor, const Mat4& model, Color color) {
  size_t sig = Signature(resolution, size, maxHeight, heights, floor);
  Terrain& t = terrains_[owner];
  if (!t.mesh.vao || t.signature != sig) {
    Free(t.mesh);
    MeshData data = BuildHeightGrid(resolution, size, maxHeight, heights, floor);
    if (!data.indices.empty()) t.mesh = Upload(data, false);
    t.signature = sig;
  }
  t.lastFrame = frame;
  if (!t.mesh.vao) return;
  TerrainItem& ti = terrainItems_.emplace_back();
  ti.terrain = &t;
  ti.mid = model.TransformPoint({size.x * 0.5f, maxHeight * 0.5f, size.y * 0.5f});
  ti.radius = 0.5f * std::sqrt(size.x * size.x + size.y * size.y + maxHeight * maxHeight) *
              std::max({ColumnLength(model, 0), ColumnLength(model, 1), ColumnLength(model, 2)});
  ti.mirrored = model.Determinant3() < 0;
  ti.layerBit = LayerBit(owner->gameObject().layer);
  FillInstance(ti.data, model, color, 0);
}

void SceneRenderer::Draw(const Camera& camera, float aspect, const SceneLight& light, bool clearDepth,
                         const std::function<void()>& afterOpaque) {
  instances_ = drawCalls_ = 0;
  if (!ready_) return;
  const Transform& ct = camera.transform();
  Mat4 viewProj = ProjectionMatrix(camera, aspect) * ViewMatrix(ct);
  Frustum frustum = Frustum::FromViewProjection(viewProj);
  Vec3 camPos = ct.position();

  program_.Use();
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m.data());
  glUniform3f(uCamPos_, camPos.x, camPos.y, camPos.z);
  glUniform3f(uSunDir_, kSunDir.x, kSunDir.y, kSunDir.z);
  float day = Clamp01(light.daylight);
  // By night a bluish moon and sky light leave the streets' shapes readable beside the lamps.
  float sun = 0.2f + 0.4f * day;
  glUniform3f(uSunColor_, sun * (0.8f + 0.2f * day), sun * (0.85f + 0.05f * day), sun * (1.0f - 0.15f * day));
  glUniform3f(uAmbient_, 0.27f + 0.28f * day, 0.3f + 0.25f * day, 0.4f + 0.15f * day);
  glUniform3f(uFogColor_, light.sky.r, light.sky.g, light.sky.b);
  float far = camera.farClipPlane > 0 ? camera.farClipPlane : 1000;
  glUniform2f(uFog_, far * 0.55f, far);
  glUniform1f(uNight_, 1 - day);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  if (clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // Opaque items by batch (mesh and facing), each in the order found; see-through ones after them,
  // farthest first, each drawn alone.
  constexpr uint32_t kSeeThrough = UINT32_MAX;
  const auto mask = static_cast<uint32_t>(camera.cullingMask);
  visible_.clear();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!(it.layerBit & mask) || !frustum.SphereVisible(it.centre, it.radius)) continue;
    visible_.push_back({it.seeThrough ? kSeeThrough : it.batch, i, Vec3::Distance(it.centre, camPos)});
  }
  std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
    if (a.batch != b.batch) return a.batch < b.batch;
    // See-through shapes farthest first; opaque ones nearest first, so that the depth test spares the
    // software renderer the shading of what a nearer shape hides.
    if (a.distance != b.distance) return a.batch == kSeeThrough ? a.distance > b.distance : a.distance < b.distance;
    return a.item < b.item;
  });
  size_t opaqueEnd = 0;
  while (opaqueEnd < visible_.size() && visible_[opaqueEnd].batch != kSeeThrough) {
    size_t end = opaqueEnd + 1;
    while (end < visible_.size() && visible_[end].batch == visible_[opaqueEnd].batch) ++end;
    DrawBatch(opaqueEnd, end);
    opaqueEnd = end;
  }
  DrawTerrains(frustum, mask);
  if (afterOpaque) {
    afterOpaque();
    program_.Use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
  }

  if (opaqueEnd < visible_.size()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t i = opaqueEnd; i < visible_.size(); ++i) DrawBatch(i, i + 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawBatch(size_t begin, size_t end) {
  if (begin >= end) return;
  const Item& first = items_[visible_[begin].item];
  // Our meshes wind clockwise on screen when seen from outside; a mirroring transform flips that.
  glFrontFace(first.mirrored ? GL_CCW : GL_CW);
  if (first.twoSided) glDisable(GL_CULL_FACE);
  glBindVertexArray(first.mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  upload_.resize((end - begin) * kInstanceFloats);
  float* out = upload_.data();
  for (size_t i = begin; i < end; ++i, out += kInstanceFloats)
    std::memcpy(out, items_[visible_[i].item].data, kInstanceFloats * sizeof(float));
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(float)), upload_.data(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - begin));
  if (first.twoSided) glEnable(GL_CULL_FACE);
  instances_ += static_cast<int>(end - begin);
  ++drawCalls_;
}

void SceneRenderer::DrawTerrains(const Frustum& frustum, uint32_t cullingMask) {
  for (const TerrainItem& t : terrainItems_) {
    if (!(t.layerBit & cullingMask) || !frustum.SphereVisible(t.mid, t.radius)) continue;
    glFrontFace(t.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(t.terrain->mesh.vao);
    // The terrain's VAO has no instance arrays: these become the constant per-draw values.
    for (int i = 0; i < 4; ++i) glVertexAttrib4fv(2 + i, t.data + 4 * i);
    for (int i = 0; i < 3; ++i) glVertexAttrib3fv(6 + i, t.data + 16 + 3 * i);
    glVertexAttrib4fv(9, t.data + 25);
    glVertexAttrib1f(10, t.data[29]);
    glDrawElements(GL_TRIANGLES, t.terrain->mesh.count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    ++instances_;
  }
}

}  // namespace engine
