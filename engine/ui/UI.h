// Finding what is under a point of the screen, and pressing it. The top-most raycast target wins:
// canvases in sortingOrder then scene order, and within a canvas later siblings over earlier ones
// and children over their parent. Whatever is on top catches the pointer: a plain graphic or a
// control that is not interactable blocks the controls under it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;

class UI {
 public:
  // Adds the event step (touches and the mouse to presses, slider drags) to the current engine's
  // frame start, after the input step. The first Canvas created does it; safe to call again.
  static void Install();

  // Root canvases of the loaded scenes that are active and enabled, bottom first.
  static std::vector<Canvas*> Canvases();
  // Active, enabled raycast targets (Image, Text) whose rectangle contains the point, top first.
  static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
  static Graphic* Raycast(Vec2 screenPoint);
  // The control that gets the pointer at that point: the nearest enabled Selectable on the top-most
  // raycast target or its parents, interactable or not. Null over nothing or a plain graphic.
  static Selectable* SelectableAt(Vec2 screenPoint);
  // Presses the control at the point as a tap would (a button's onClick, a toggle's flip, a slider's
  // value). Returns it, or null when nothing interactable is on top.
  static Selectable* TapAt(Vec2 screenPoint);
  // Whether that finger's position (fingerId -1: the mouse's) is over any raycast target.
  static bool IsPointerOverGameObject(int fingerId = -1);
  // Presses the Button (or flips the Toggle) on obj, wherever it is on screen. Returns why it could
  // not ("it is inactive", "it has no Button", "the button is not interactable"), or "" when pressed.
  static std::string Press(GameObject& obj);
};

}  // namespace engine
