// Keyboard aids for making store pictures and trailers on a desktop (no effect on a phone): X hides
// or shows the HUD and the minimap, G the objects of objectList, Ctrl+D the clean-shot set
// (isTurnOn), T gives the level clock 999 minutes, V switches the car camera's view (once per half
// second of real time), and F12 writes the current frame as a PNG into "screenshots" in the data
// folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class VehicleCamera;
}
class FinishLine;

class ScreenShot : public engine::Component {
 public:
  using ObjList = std::vector<engine::Ref<engine::GameObject>>;
  ObjList UI;
  ObjList miniMap;
  ObjList objectList;     // G
  ObjList turnOnObjects;  // Ctrl+D, shown while isTurnOn
  bool isTurnOn = false;
  engine::Ref<FinishLine> finishLine;  // unset: the running level's
  engine::Ref<engine::VehicleCamera> cam;
  bool isAllowKeyCode = false;  // set for half a second after a view switch

  static void Reflect(engine::TypeBuilder<ScreenShot>& t);

  void Update() override;
  // Writes the current frame as the next free screenshots/shot-N.png under `folder`; the path, or
  // empty (with one logged error) when there is no frame or it cannot be written.
  static std::filesystem::path WriteFrame(const std::filesystem::path& folder);

 private:
  float allowAgainAt_ = 0;  // real time
};
