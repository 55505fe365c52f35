// Markers on the scene's extra camera objects; they do nothing themselves.
#pragma once
#include "engine/core/Component.h"

class Cam1 : public engine::Component {};
class Cam2 : public engine::Component {};
class topVeiwCamera : public engine::Component {};
