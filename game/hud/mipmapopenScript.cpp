#include "game/hud/mipmapopenScript.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/shared/CityLevel.h"

void mipmapopenScript::Reflect(engine::TypeBuilder<mipmapopenScript>& t) {
  t.Field("FullMapPanel", &mipmapopenScript::FullMapPanel)
      .Field("FullMapCamera", &mipmapopenScript::FullMapCamera)
      .Field("CamValue2x", &mipmapopenScript::CamValue2x)
      .Field("CamValue4x", &mipmapopenScript::CamValue4x)
      .Field("FullMap", &mipmapopenScript::FullMap)
      .Field("FullMapHeight", &mipmapopenScript::FullMapHeight)
      .Field("CamPos", &mipmapopenScript::CamPos)
      .Field("cameraposformap", &mipmapopenScript::cameraposformap)
      .Field("playerMarker", &mipmapopenScript::playerMarker)
      .Field("targetMarker", &mipmapopenScript::targetMarker)
      .Handler("FullMapActive", &mipmapopenScript::FullMapActive)
      .Handler("FullMapSwitchView", &mipmapopenScript::FullMapSwitchView);
}

void mipmapopenScript::FullMapActive(bool Active) {
  open_ = Active;
  if (FullMapPanel) FullMapPanel->SetActive(Active);
  if (FullMapCamera) FullMapCamera->SetEnabled(Active);
  if (Active) FullMapSwitchView(3);
  engine::Time::SetTimeScale(Active ? 0.0f : 1.0f);
}

void mipmapopenScript::Place(engine::Vec3 over, float size) {
  CamPos = {over.x, FullMapHeight, over.z};
  if (!FullMapCamera) return;
  FullMapCamera->transform().SetPosition(CamPos);
  FullMapCamera->orthographicSize = size;
}

void mipmapopenScript::FullMapSwitchView(int number) {
  if (number == 3) {
    if (cameraposformap) Place(cameraposformap->transform().position(), FullMap);
    return;
  }
  if (number != 1 && number != 2) return;
  ICityLevel* level = CityLevels::Running();
  const engine::Transform* car = level ? level->PlayerCar() : nullptr;
  if (car) Place(car->position(), number == 1 ? CamValue2x : CamValue4x);
}

void mipmapopenScript::Mark(engine::RectTransform* marker, const engine::Transform* at) {
  if (!marker) return;
  const engine::Transform* parent = marker->transform().parent();
  const auto* picture = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  engine::Vec3 vp = at && FullMapCamera ? FullMapCamera->WorldToViewportPoint(at->position()) : engine::Vec3{-1, -1, 0};
  const bool shown = picture && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;
  if (marker->gameObject().activeSelf() != shown) marker->gameObject().SetActive(shown);
  if (!shown) return;
  const engine::Rect r = picture->rect();
  marker->anchoredPosition = {(vp.x - 0.5f) * r.width, (vp.y - 0.5f) * r.height};
  const float mapYaw = FullMapCamera->transform().eulerAngles().y;
  marker->transform().SetLocalRotation(engine::Quat::Euler(0, 0, mapYaw - at->eulerAngles().y));
}

void mipmapopenScript::LateUpdate() {
  if (!open_ || !FullMapPanel || !FullMapPanel->activeInHierarchy()) return;
  if (engine::Time::timeScale() != 0) engine::Time::SetTimeScale(0);
  const ICityLevel* level = CityLevels::Running();
  Mark(playerMarker.get(), level ? level->PlayerCar() : nullptr);
  Mark(targetMarker.get(), level ? level->Finish() : nullptr);
}
