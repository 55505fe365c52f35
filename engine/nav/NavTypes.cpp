/*
 * Gathers the registration of the surface, agent and area components in one call, each under a
 * string equal to its class name.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/Reflect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshArea.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavComponents() {
  RegisterComponent<NavMeshSurface>("NavMeshSurface");
  RegisterComponent<NavMeshAgent>("NavMeshAgent");
  RegisterComponent<NavMeshArea>("NavMeshArea");
}

}  // namespace engine
