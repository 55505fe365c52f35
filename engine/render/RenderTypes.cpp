#include "engine/render/RenderTypes.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/CameraView.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/VideoPlayer.h"

namespace engine {

void RegisterRenderComponents() {
  RegisterComponent<Camera>("Camera");
  RegisterComponent<MeshRenderer>("MeshRenderer");
  RegisterComponent<TerrainRenderer>("TerrainRenderer");
  RegisterComponent<VirtualCamera>("VirtualCamera");
  RegisterComponent<FreeLookCamera>("FreeLookCamera");
  RegisterComponent<CameraBrain>("CameraBrain");
  RegisterComponent<VideoPlayer>("VideoPlayer");
  RegisterComponent<CameraView>("CameraView");
}

}  // namespace engine
