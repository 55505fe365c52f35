#include "game/city/ScreenShot.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RgbaImage.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/city/FinishLine.h"
#include "game/hud/EditorFieldAttributes.h"

namespace {

void Flip(const ScreenShot::ObjList& list) {
  for (const auto& o : list)
    if (o) o->SetActive(!o->activeSelf());
}

}  // namespace

void ScreenShot::Reflect(engine::TypeBuilder<ScreenShot>& t) {
  t.Field("UI", &ScreenShot::UI)
      .Field("miniMap", &ScreenShot::miniMap)
      .Field("objectList", &ScreenShot::objectList)
      .Field("turnOnObjects", &ScreenShot::turnOnObjects)
      .Field("isTurnOn", &ScreenShot::isTurnOn)
      .Attribute<CustomToggleAttribute>("Clean shot")
      .Field("finishLine", &ScreenShot::finishLine)
      .Field("cam", &ScreenShot::cam)
      .Field("isAllowKeyCode", &ScreenShot::isAllowKeyCode);
}

std::filesystem::path ScreenShot::WriteFrame(const std::filesystem::path& folder) {
  std::string error;
  auto image = engine::FrameCapture::Grab(error);
  if (!image) {
    engine::Log::Error("ScreenShot: no frame to save: {}", error);
    return {};
  }
  const std::filesystem::path dir = folder / "screenshots";
  std::error_code ec;
  std::filesystem::path path;
  for (int n = 1;; ++n) {
    path = dir / fmt::format("shot-{}.png", n);
    if (!std::filesystem::exists(path, ec)) break;
  }
  if (!engine::WritePng(path, *image, error)) {
    engine::Log::Error("ScreenShot: cannot save {}: {}", path.string(), error);
    return {};
  }
  engine::Log::Info("ScreenShot: saved {}", path.string());
  return path;
}

void ScreenShot::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::X)) {
    Flip(UI);
    Flip(miniMap);
  }
  if (Input::GetKeyDown(KeyCode::G)) Flip(objectList);
  const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  if (ctrl && Input::GetKeyDown(KeyCode::D)) {
    isTurnOn = !isTurnOn;
    for (const auto& o : turnOnObjects)
      if (o) o->SetActive(isTurnOn);
  }
  if (Input::GetKeyDown(KeyCode::T)) {
    // The city scene has a finish line per level: unset, the running level's.
    FinishLine* finish = finishLine ? finishLine.get() : engine::FindObjectOfType<FinishLine>();
    if (finish) finish->minutes = 999;
  }
  if (isAllowKeyCode && engine::Time::unscaledTime() >= allowAgainAt_) isAllowKeyCode = false;
  if (Input::GetKeyDown(KeyCode::V) && !isAllowKeyCode) {
    isAllowKeyCode = true;
    allowAgainAt_ = engine::Time::unscaledTime() + 0.5f;
    if (cam) cam->ChangeCamera();
  }
  if (Input::GetKeyDown(KeyCode::F12)) WriteFrame(engine::Application::persistentDataPath());
}
