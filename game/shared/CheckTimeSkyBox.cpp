/*
 * Reads the hour once at start and sets the skybox blend from it; the sky then stays as it is
 * until CheckTime or ChangeSkyBox is called again.
 */
#include "game/shared/CheckTimeSkyBox.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/device/Clock.h"
#include "engine/render/RenderSettings.h"

void CheckTimeSkyBox::Reflect(engine::TypeBuilder<CheckTimeSkyBox>& t) {
  t.Field("texttureDay", &CheckTimeSkyBox::texttureDay)
      .Field("texttureNight", &CheckTimeSkyBox::texttureNight)
      .Handler("CheckTime", &CheckTimeSkyBox::CheckTime)
      .Handler("ChangeSkyBox", &CheckTimeSkyBox::ChangeSkyBox);
}

void CheckTimeSkyBox::Start() { CheckTime(); }

void CheckTimeSkyBox::CheckTime() {
  int hour = engine::Clock::Now().hour;
  ChangeSkyBox(hour >= 6 && hour < 18);
}

void CheckTimeSkyBox::ChangeSkyBox(bool isDay) {
  engine::Material* sky = engine::RenderSettings::skybox();
  if (!sky) {
    engine::Log::Error("CheckTimeSkyBox on '{}': the scene has no skybox material", gameObject().name);
    return;
  }
  sky->SetFloat("_Blend", isDay ? 0.0f : 1.0f);
  // The lighting update follows the blend change, so that it is computed from the new sky.
  engine::DynamicGI::UpdateEnvironment();
}
