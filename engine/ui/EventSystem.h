// The frame step that turns touches and the left mouse button into presses: a pointer that goes
// down over a control and comes up over the same one clicks it; while down it drags it. Internal to
// engine/ui (UI::Install adds it).
#pragma once
#include <map>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

struct EventSystemState {
  static constexpr int kMousePointer = -1;
  struct Press {
    Ref<Selectable> target;  // null: went down over nothing pressable
    Vec2 last;
  };
  bool installed = false;
  std::map<int, Press> presses;  // by finger id, the mouse as kMousePointer

  void Step();
};

}  // namespace engine
