#include "game/driving/TimerShow.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/driving/FinishLine.h"
#include "game/driving/LevelManager.h"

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
  if (seconds <= 0) {
    if (minutes > 0) {
      seconds = 59;
      minutes -= 1;
    } else {
      seconds = minutes = 0;
    }
  } else {
    seconds -= dt;
  }
  if (engine::Text* t = _text.get()) t->SetText(FinishLine::TimeText(minutes, seconds));
  if (engine::Text* t = _text2.get()) t->SetText(":" + FinishLine::TwoDigitsText(std::fabs(miliseconds)));
  if (miliseconds <= 0) miliseconds = 60;
  miliseconds -= 500 * dt;
}
