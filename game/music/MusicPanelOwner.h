// What the music player's buttons need of the level controller that owns the music panel (the city
// controller, the off-road mission controller or the off-road free drive), and which of them is
// active: "CityMode" below 5 the city, 5 with "MODE" "Challange" the mission, 5 with "Free" the
// free drive, anything else none.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}
class MusicPlaySR;

class IMusicPanelOwner {
 public:
  virtual ~IMusicPanelOwner() = default;
  // The panel's close button (`playmusicBtn`), which the close button's script stores at its start.
  virtual engine::Ref<engine::Button>& MusicCloseButton() = 0;
  virtual engine::GameObject* MusicLoadingOverlay() const = 0;  // `loadingMusicObj`
  virtual engine::GameObject* MusicNotice() const = 0;          // `textcanvas`
  virtual MusicPlaySR* MusicPlayer() const = 0;                 // `musciSRObj`
  virtual void PlaySelectedMusic1() = 0;
};

// Each controller registers itself when created; a handle reads empty once its controller is gone.
struct MusicPanelOwners {
  inline static engine::Ref<engine::Component> city, mission, freeDrive;
  static IMusicPanelOwner* Active();
};
