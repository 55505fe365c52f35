// Marker component of the older home screen. Scenes still carry it; nothing reads it and its callbacks do nothing.
#pragma once
#include "engine/core/Component.h"

class UIHome : public engine::Component {};
