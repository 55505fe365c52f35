// Base screen component of the older menus. Scenes still carry it; nothing reads it and its callbacks do nothing.
#pragma once
#include "engine/core/Component.h"

class UIBase : public engine::Component {};
