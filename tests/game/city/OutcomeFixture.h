// The small city scene of CityFixture.h with what a level's outcome needs: a finish line with its
// clock labels, the health bar, the result panel's labels, stars and captions, rigid bodies on the
// cars (no colliders, no gravity: their velocity is what a test sets) and a probe tagged "Player"
// that enters the finish.
#pragma once
#include <string>

#include "CityFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/city/FinishLine.h"

namespace city_test {

class OutcomeScene : public CityScene {
 protected:
  void BeforeActivate() override {
    for (const auto& car : lm->AllCars) {
      auto* body = car->AddComponent<engine::Rigidbody>();
      body->useGravity = false;
    }
    GameObject* finishObj = Child("Finish");
    finish = finishObj->AddComponent<FinishLine>();
    finish->minutes = 1;
    finish->seconds = 30;
    finish->miliseconds = 60;
    finish->finishtext = Child("FinishText", false);
    finish->levelcomptobj = lm->levcomptObj;
    finish->_text = Label("Countdown");
    finish->_text2 = Label("Milli");
    finish->besttimeUITXT = finish->_text;
    lm->HeathBar = Child("HealthBar")->AddComponent<engine::Image>();
    for (int k = 0; k < 5; ++k) lm->finishTXT.push_back(Label("Result" + std::to_string(k)));
    for (int k = 0; k < 3; ++k) {
      lm->AllStars.push_back(Child("Star" + std::to_string(k), false));
      GameObject* caption = Child("Caption" + std::to_string(k), false);
      lm->jobdoneTXTObj.push_back(caption->AddComponent<engine::Text>());
      lm->Jobsdone.push_back(Child("Badge" + std::to_string(k), false));
    }
    lm->Bonusvalue = 100;
    lm->buttonsLevFailed = Child("FailButtons", false);
    lm->dbrewardBtn = Child("DoubleReward");
    lm->doublerdfreemodeBtn = Child("FreeDoubleReward");
    lm->DistanceValue = Label("Distance");
    lm->CashValue = Label("Cash");
    probe = Child("Probe");
    probe->tag = "Player";
    probeCollider = probe->AddComponent<engine::BoxCollider>();
  }

  // Back to an empty store and no level, for the next case of a table.
  void Fresh() {
    Prefs::DeleteAll();
    if (root) DestroyImmediate(root);
    root = nullptr;
    lm = nullptr;
    engine::Time::SetTimeScale(1);
    engine::AudioListener::SetVolume(1);
  }

  engine::Text* Label(const std::string& name) { return Child(name)->AddComponent<engine::Text>(); }

  VehicleController* Car() { return lm->PlayerSrObj.get(); }
  engine::Rigidbody* Body() { return Car()->GetComponent<engine::Rigidbody>(); }
  void SetSpeed(float kmh) { Body()->SetVelocity({0, 0, kmh / 3.6f}); }
  float Health() const { return lm->HeathBar->fillAmount; }
  bool Frozen() { return Body()->isKinematic; }

  // The car reaches the finish; the result panel opens 2 s of game time later.
  void CrossFinish() { finish->OnTriggerEnter(*probeCollider); }
  void FinishWith(float minutesLeft, float secondsLeft) {
    finish->minutes = minutesLeft;
    finish->seconds = secondsLeft;
    CrossFinish();
    t.Seconds(2.2f);
  }

  FinishLine* finish = nullptr;
  GameObject* probe = nullptr;
  engine::BoxCollider* probeCollider = nullptr;
};

}  // namespace city_test
