#include "game/traffic/PathScripts.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

bool PathScripts::isreadytospawn = false;

void PathScripts::Reflect(engine::TypeBuilder<PathScripts>& t) {
  t.Field("path", &PathScripts::path).Field("screenCenter", &PathScripts::screenCenter);
}

void PathScripts::Start() { isreadytospawn = false; }
