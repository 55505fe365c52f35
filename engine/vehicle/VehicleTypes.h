// The vehicle kit's shared enumerations and its component registration.
#pragma once
#include "engine/vehicle/VehicleControl.h"

namespace engine {

// Which wheels the engine drives.
enum class DriveType { FrontWheels = 0, RearWheels = 1, AllWheels = 2 };

// Views of the follow camera. The view switch uses the first three.
enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3, CINEMATIC = 4, TOP = 5 };

// Touch control schemes of VehicleTouchControls.
enum class TouchScheme { Arrows = 0, SteeringWheel = 2 };

// Registers CarController, VehicleCamera, TouchButton, SteeringWheel, VehicleTouchControls,
// MiniMapController, MiniMapItem and ParticleEffect, and the render components they use (Camera,
// MeshRenderer). Safe to call again.
void RegisterVehicleComponents();

}  // namespace engine
