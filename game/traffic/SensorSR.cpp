#include "game/traffic/SensorSR.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/traffic/AICarScript.h"

void SensorSR::Reflect(engine::TypeBuilder<SensorSR>& t) { t.Field("aicarscript", &SensorSR::aicarscript); }

void SensorSR::Start() {
  aicarscript = AICarScript::Of(*this);
  if (AICarScript* car = aicarscript.get(); car && gameObject().name == "BRSensor") car->brakingTrigger = this;
}

bool SensorSR::Holds() {
  std::erase_if(held_, [](const engine::Ref<engine::Collider>& c) {
    return !c.get() || !c->isActiveAndEnabled();
  });
  return !held_.empty();
}

void SensorSR::OnTriggerEnter(engine::Collider& other) { Mark(other, true); }
void SensorSR::OnTriggerExit(engine::Collider& other) { Mark(other, false); }

void SensorSR::Mark(engine::Collider& other, bool value) {
  AICarScript* car = aicarscript.get();
  if (!car || other.CompareTag("road") || other.CompareTag("AI") || other.CompareTag("sensor")) return;
  if (AICarScript::Of(other) == car) return;
  const std::string_view name = gameObject().name;
  bool* mark = name == "BRSensor"    ? &car->isBreakFront
               : name == "FSRSensor" ? &car->isfrontSTRTsensor
               : name == "FARSensor" ? &car->isfrontstRTANsensor
               : name == "FSLSensor" ? &car->isfrontSTLtsensor
               : name == "FALSensor" ? &car->isfrontstLFANsensor
               : name == "LSLSensor" ? &car->isLestside
               : name == "RSSensor"  ? &car->isrightside
               : name == "FMLSensor" ? &car->isFrontMidSensor
                                     : nullptr;
  if (!mark) return;
  std::erase_if(held_, [&](const engine::Ref<engine::Collider>& c) { return c.get() == &other; });
  if (value) held_.emplace_back(&other);
  *mark = Holds();
}
