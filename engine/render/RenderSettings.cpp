/*
 * Keeps the skybox and the ambient values taken from it, one set per engine. Changing the skybox
 * or its blend does not alter the ambient values until UpdateEnvironment copies them again.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct RenderState {
  Material defaultSkybox{"Skybox"};
  std::shared_ptr<Material> kept;
  // Points into this same object, so a copied or moved state would still refer to the old one.
  Material* skybox = &defaultSkybox;
  float ambientBlend = 0;
  std::string ambientSkybox;
  int giUpdates = 0;

  RenderState() { defaultSkybox.SetFloat("_Blend", 0); }
};

RenderState& R() { return Engine::Current().Module<RenderState>(); }

}  // namespace

Material* RenderSettings::skybox() { return R().skybox; }

void RenderSettings::SetSkybox(Material* material) {
  RenderState& r = R();
  r.skybox = material;
  // Ownership is dropped unless the same material is set again; releasing it then could destroy
  // the new skybox.
  if (r.kept.get() != material) r.kept.reset();
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
  RenderState& r = R();
  // Read before the move below, which empties the parameter.
  r.skybox = material.get();
  r.kept = std::move(material);
}

float RenderSettings::ambientBlend() { return R().ambientBlend; }
const std::string& RenderSettings::ambientSkybox() { return R().ambientSkybox; }

void DynamicGI::UpdateEnvironment() {
  RenderState& r = R();
  ++r.giUpdates;
  r.ambientBlend = r.skybox ? r.skybox->GetFloat("_Blend") : 0.0f;
  r.ambientSkybox = r.skybox ? r.skybox->name : std::string();
}

int DynamicGI::updateCount() { return R().giUpdates; }

}  // namespace engine
