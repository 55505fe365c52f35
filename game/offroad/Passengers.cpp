#include "game/offroad/Passengers.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/PathMove.h"
#include "engine/tween/Tweens.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/WheelZone.h"
#include "game/city/VehicleController.h"
#include "game/offroad/MountainLevelManager.h"
#include "game/offroad/OffroadCommon.h"
#include "game/offroad/OffroadSettings.h"

namespace {

MountainLevelManager* Mission() { return MountainLevelManager::_levelManagerInstance.get(); }

std::vector<engine::Vec3> Positions(const PassengerWay::TransformList& list) {
  std::vector<engine::Vec3> points;
  for (const auto& t : list)
    if (t) points.push_back(t->position());
  return points;
}

// A list that is already filled wins, which also keeps a repeated Collect from adding the same
// points twice. Child order becomes walking order.
void PathFromScene(PassengerWay::TransformList& list, const char* name) {
  if (!list.empty()) return;
  engine::GameObject* holder = engine::GameObject::Find(name);
  if (!holder) return;
  for (int i = 0; i < holder->transform().childCount(); ++i) list.emplace_back(holder->transform().GetChild(i));
}

// The vehicle's "stopforSeat" zones (the passengers sit down as they walk in) count only while
// passengers board: on the road they would meet everything the vehicle drives past.
void SeatZones(engine::Transform& vehicle, bool on) {
  for (int i = 0; i < vehicle.childCount(); ++i) {
    engine::GameObject& child = vehicle.GetChild(i)->gameObject();
    if (child.tag != "stopforSeat") continue;
    if (auto* box = child.GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
  }
}

// A zone that ControlAppear has switched off is passed over, so null means that boarding is closed
// or the vehicle has no such zone.
engine::BoxCollider* SeatZone(engine::Transform& vehicle) {
  for (int i = 0; i < vehicle.childCount(); ++i) {
    engine::GameObject& child = vehicle.GetChild(i)->gameObject();
    if (child.tag != "stopforSeat") continue;
    if (auto* box = child.GetComponent<engine::BoxCollider>(); box && box->isActiveAndEnabled()) return box;
  }
  return nullptr;
}

// Used for both phases: alighting needs the collider switched on again because seat() switched it
// off.
void MakeTrigger(engine::GameObject& passenger) {
  if (auto* box = passenger.GetComponent<engine::BoxCollider>()) {
    box->isTrigger = true;
    box->SetEnabled(true);
  }
}

}  // namespace

void PassengerWay::Reflect(engine::TypeBuilder<PassengerWay>& t) {
  t.Field("Gate1Path", &PassengerWay::Gate1Path)
      .Field("Gate2Path", &PassengerWay::Gate2Path)
      .Field("Gate1OutPath", &PassengerWay::Gate1OutPath)
      .Field("Gate2OutPath", &PassengerWay::Gate2OutPath)
      .Field("SittingPositionObjects", &PassengerWay::SittingPositionObjects)
      .Handler("seat", &PassengerWay::seat)
      .Handler("ControlAppear", &PassengerWay::ControlAppear)
      .Handler("Out", &PassengerWay::Out);
}

void PassengerWay::Start() {
  AdPsnger = removePsnger = false;
  Collect();
}

// The mission's objects are switched on by the controller's start, which may come after this
// vehicle's, so the look-up is repeated on the first frame when it found nothing.
void PassengerWay::Collect() {
  collected_ = true;
  passengers.clear();
  // The position in this list ties a passenger to its delay and its seat: index 2 waits two
  // seconds and takes SittingPositionObjects[2].
  for (engine::GameObject* p : engine::GameObject::FindGameObjectsWithTag("Passenger")) passengers.emplace_back(p);
  PathFromScene(Gate1Path, "Gate1Path");
  PathFromScene(Gate2Path, "Gate2Path");
  PathFromScene(Gate1OutPath, "Gate1OutPath");
  PathFromScene(Gate2OutPath, "Gate2OutPath");
  // An empty gate 2 path is no reason to search again; the passengers and gate 1's path decide.
  if (passengers.empty() || Gate1Path.empty()) collected_ = false;
}

const PassengerWay::TransformList& PassengerWay::PathFor(engine::GameObject& passenger, bool out) const {
  auto* script = passenger.GetComponent<PassengersScript>();
  bool gate2 = script && script->PathNo == 2;
  if (out) return gate2 ? Gate2OutPath : Gate1OutPath;
  return gate2 ? Gate2Path : Gate1Path;
}

void PassengerWay::Update() {
  if (!offroad::IsChallange()) return;
  MountainLevelManager* mission = Mission();
  if (!mission) return;
  // Once boarding has begun the list must stay as it is, since the waiting coroutines hold indexes
  // into it.
  if (!collected_ && !AdPsnger) Collect();
  auto* car = GetComponent<VehicleController>();
  float speed = car ? car->speed : 0.0f;
  if (mission->_MovePassengers && !AdPsnger) {
    for (size_t i = 0; i < passengers.size(); ++i) {
      engine::GameObject* p = passengers[i].get();
      if (!p) continue;
      if (!AdPsnger) SeatZones(transform(), true);
      // Set inside the loop, so without a live passenger the flag stays false and boarding is
      // tried again on the next frame.
      AdPsnger = true;
      if (auto* script = p->GetComponent<PassengersScript>()) script->idleplay = false;
      offroad::FreezeVehicle(&gameObject(), true);
      MakeTrigger(*p);
      StartCoroutine(PassengersIn(static_cast<int>(i)));
    }
  } else if (mission->FinishPointwheelCount > 2 && !removePsnger && speed <= 1.5f) {
    // Reached with at least three wheels in the end zone and a speed of 1.5 or less; without a
    // VehicleController the speed counts as 0.
    for (size_t i = 0; i < passengers.size(); ++i) {
      engine::GameObject* p = passengers[i].get();
      if (!p) continue;
      removePsnger = true;
      MakeTrigger(*p);
      StartCoroutine(PassengersOut(static_cast<int>(i)));
    }
  }
}

engine::Routine PassengerWay::PassengersIn(int i) {
  co_await engine::Wait::Seconds(static_cast<float>(i));
  // Checked again after the wait, since the passenger may be gone by then.
  engine::GameObject* p = i < static_cast<int>(passengers.size()) ? passengers[i].get() : nullptr;
  if (!p) co_return;
  offroad::SetAnimTrigger(p, "walk");
  engine::MoveAlongPath(p->transform(), Positions(PathFor(*p, false)),
                        {1.5f, &gameObject(), "seat"});
}

// Runs when a passenger's walk in ends, but goes over the list from its start, so the first
// passenger can be placed several times. The triggerCount of PassengersScript keeps its seat
// animation and voice to one.
void PassengerWay::seat() {
  for (size_t k = 0; k < passengers.size(); ++k) {
    engine::GameObject* p = passengers[k].get();
    if (!p) continue;
    if (k >= SittingPositionObjects.size() || !SittingPositionObjects[k]) {
      // More passengers than seats: the rest stay where their walk left them.
      if (!reportedSeats_)
        engine::Log::Error("PassengerWay on '{}': {} passengers and {} seats; the others are not seated",
                           gameObject().name, passengers.size(), SittingPositionObjects.size());
      reportedSeats_ = true;
      break;
    }
    // A passenger still on the way in keeps walking (and is seated again when it arrives): it sits
    // down then, not now.
    bool arrived = !engine::Tweens::IsTweening(&p->transform());
    // A walk may still count as running while its completion call is made, so standing within 0.05
    // of the last path point is taken as arrived too.
    if (!arrived) {
      const TransformList& path = PathFor(*p, false);
      arrived = !path.empty() && path.back() && (p->transform().position() - path.back()->position()).Magnitude() < 0.05f;
    }
    engine::Transform& seatAt = SittingPositionObjects[k]->transform();
    p->transform().SetPosition(seatAt.position());
    p->transform().SetRotation(seatAt.rotation());
    p->transform().SetParent(&transform(), true);
    // A seated passenger rides inside the vehicle's body: its collider would be part of it. It is
    // switched off, so the seat's zone, which the passenger now stands in, is told here.
    if (auto* box = p->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (engine::BoxCollider* zone = arrived ? SeatZone(transform()) : nullptr)
      if (auto* script = p->GetComponent<PassengersScript>()) script->OnTriggerEnter(*zone);
    // Requested for each passenger placed; repeated calls only set the same values again.
    Invoke("ControlAppear", 2.0f);
  }
}

// Ends what Update began for boarding. AdPsnger stays true, so raising _MovePassengers again does
// not start a second boarding.
void PassengerWay::ControlAppear() {
  offroad::FreezeVehicle(&gameObject(), false);
  SeatZones(transform(), false);
  if (MountainLevelManager* mission = Mission()) mission->_MovePassengers = false;
}

engine::Routine PassengerWay::PassengersOut(int i) {
  co_await engine::Wait::Seconds(static_cast<float>(i));
  engine::GameObject* p = i < static_cast<int>(passengers.size()) ? passengers[i].get() : nullptr;
  if (!p) co_return;
  engine::MoveAlongPath(p->transform(), Positions(PathFor(*p, true)),
                        {2.0f, &gameObject(), "Out"});
  offroad::SetAnimTrigger(p, "walk");
}

// Each arriving passenger starts its own wait, so _Finish is set one second after the first
// arrival and merely set again by the others.
void PassengerWay::Out() { StartCoroutine(FinishLater()); }

engine::Routine PassengerWay::FinishLater() {
  co_await engine::Wait::Seconds(1.0f);
  if (MountainLevelManager* mission = Mission()) mission->_Finish = true;
}

void PassengersScript::Reflect(engine::TypeBuilder<PassengersScript>& t) {
  t.Field("PathNo", &PassengersScript::PathNo).Field("voiceSound", &PassengersScript::voiceSound);
}

void PassengersScript::Start() {
  Anim = &gameObject();
  idleplay = true;
  triggerCount = 0;
  StartCoroutine(Idle());
}

// Update clears idleplay when boarding starts. The loop sees that when it next wakes, up to about
// two seconds later, and sends no idle trigger after it.
engine::Routine PassengersScript::Idle() {
  co_await engine::Wait::Seconds(2.0f);
  while (idleplay) {
    a = engine::Random::Range(1, 6);
    if (idleplay) offroad::SetAnimTrigger(Anim.get(), "idle" + std::to_string(a));
    co_await engine::Wait::Seconds(2.0f);
  }
}

void PassengersScript::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.gameObject().tag;
  // The count fixes the order: a "stop" zone does nothing before the passenger has sat down, and
  // further seat zones are ignored afterwards.
  if (tag == "stopforSeat" && triggerCount == 0) {
    triggerCount = 1;
    offroad::SetAnimTrigger(Anim.get(), "seat");
    offroad::PlayClip(&gameObject(), voiceSound);
  } else if (tag == "stop" && triggerCount == 1) {
    offroad::SetAnimTrigger(Anim.get(), "stand");
    offroad::PlayClip(&gameObject(), voiceSound);
  }
}

void WheelCountZone::Reflect(engine::TypeBuilder<WheelCountZone>& t) {
  t.Field("kind", &WheelCountZone::kind).Field("size", &WheelCountZone::size);
}

void WheelCountZone::FixedUpdate() {
  engine::CarController* car = engine::PlayerVehicle::Get();
  count = car ? engine::CountWheelsInBox(*car, transform(), size) : 0;
  // The count is assigned, not added, so two active zones of one kind would overwrite each other.
  // Kinds other than 1 go to wheelcount.
  if (MountainLevelManager* mission = Mission()) (kind == 1 ? mission->FinishPointwheelCount : mission->wheelcount) = count;
}

// A disabled zone no longer counts, so without this reset the mission would keep the last number,
// for example 4 wheels in a zone that is switched off.
void WheelCountZone::OnDisable() {
  count = 0;
  if (MountainLevelManager* mission = Mission()) (kind == 1 ? mission->FinishPointwheelCount : mission->wheelcount) = 0;
}
