/*
 * Gives Transform a fixed text name, apart from its C++ class name.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {
void RegisterCoreComponents() { RegisterComponent<Transform>("Transform"); }
}  // namespace engine
