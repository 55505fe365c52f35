// Marker component of the older vehicle-carrier screens. Scenes still carry it; nothing reads
// it and its callbacks do nothing.
#pragma once
#include "engine/core/Component.h"

class UICarrier : public engine::Component {};
