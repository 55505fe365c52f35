#include "game/city/TimerShow.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/city/FinishLine.h"
#include "game/city/LevelManager.h"

void TimerShow::Reflect(engine::TypeBuilder<TimerShow>& t) {
  t.Field("seconds", &TimerShow::seconds)
      .Field("minutes", &TimerShow::minutes)
      .Field("miliseconds", &TimerShow::miliseconds)
      .Field("_text", &TimerShow::_text)
      .Field("_text2", &TimerShow::_text2);
}

void TimerShow::Start() {
  if (LevelManager* level = LevelManager::StaticInstance.get()) level->isReadytoGo = true;
}

void TimerShow::Update() {
  const LevelManager* level = LevelManager::StaticInstance.get();
  if (!level || !level->isReadytoGo) return;
  const float dt = engine::Time::deltaTime();
  FinishLine::StepCountdown(minutes, seconds, dt);
  FinishLine::ShowClock(minutes, seconds, miliseconds, dt, _text.get(), _text2.get());
}
