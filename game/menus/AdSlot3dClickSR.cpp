/*
 * On the frame button 0 goes down, Update turns the pointer position into a ray through the camera
 * found by Start, and the name of the object hit picks one of five slot references. Without a
 * camera, a hit or a matching name the press has no effect.
 */
#include "game/menus/AdSlot3dClickSR.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

void AdSlot3dClickSR::Reflect(engine::TypeBuilder<AdSlot3dClickSR>& t) {
  t.Field("inGameAdsObj", &AdSlot3dClickSR::inGameAdsObj)
      .Field("inGameAdsObjad", &AdSlot3dClickSR::inGameAdsObjad)
      .Field("inGameAdsObjad1", &AdSlot3dClickSR::inGameAdsObjad1)
      .Field("inGameAdsObjad2", &AdSlot3dClickSR::inGameAdsObjad2)
      .Field("inGameAdsObjad3", &AdSlot3dClickSR::inGameAdsObjad3);
}

void AdSlot3dClickSR::Start() {
  cam = GetComponent<engine::Camera>();
  if (!cam) engine::Log::Error("AdSlot3dClickSR on '{}': the object has no Camera", gameObject().name);
}

void AdSlot3dClickSR::Update() {
  if (!cam || !engine::Input::GetMouseButtonDown(0)) return;
  engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit) || !hit.transform) return;
  if (RegisterMy3DGameObj* slot = SlotNamed(hit.transform->gameObject().name)) slot->ShowFloatAd();
}

RegisterMy3DGameObj* AdSlot3dClickSR::SlotNamed(std::string_view name) const {
  // Two object names share this slot. Names are compared whole, so "ad1" does not fall into the
  // "ad" case. A slot left unassigned gives null just as an unknown name does.
  if (name == "citygarage" || name == "offroadgarage") return inGameAdsObj.get();
  if (name == "ad") return inGameAdsObjad.get();
  if (name == "ad1") return inGameAdsObjad1.get();
  if (name == "ad2") return inGameAdsObjad2.get();
  if (name == "ad3") return inGameAdsObjad3.get();
  return nullptr;
}
