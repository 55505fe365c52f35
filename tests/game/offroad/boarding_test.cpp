// Boarding at the gate: the vehicle frozen, each passenger walking i seconds after the first, all
// seated when the first arrives, the vehicle released 2 s later; alighting at the end point; more
// passengers than seats.
#include "OffroadFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/offroad/OffroadCommon.h"
#include "game/offroad/Passengers.h"

namespace offroad_test {
namespace {

class Boarding : public OffroadScene {
 protected:
  void CreateBoarding(int passengerCount, int seats) {
    // Runs no frame yet, so the seats, paths and passengers below are in place before the first
    // one; the two frames at the end let the way gather its passengers.
    CreateMission(1, 1, 0);
    way = vehicle->AddComponent<PassengerWay>();
    for (int s = 0; s < seats; ++s) {
      GameObject* seat = Obj("Seat" + std::to_string(s), true, vehicle);
      // Seat s sits at local x 0.5 * s, which later tells which seat a passenger got.
      seat->transform().SetLocalPosition({0.5f * s, 1, 0});
      way->SittingPositionObjects.push_back(seat);
    }
    GameObject* in = Obj("In");
    for (float x : {8.0f, 6.0f}) {
      GameObject* p = Obj("Point", true, in);
      p->transform().SetPosition({x, 0, 7});
      way->Gate1Path.emplace_back(&p->transform());
    }
    GameObject* out = Obj("Out");
    GameObject* o = Obj("Point", true, out);
    o->transform().SetPosition({5, 0, 20});
    way->Gate1OutPath.emplace_back(&o->transform());
    for (int k = 0; k < passengerCount; ++k) {
      GameObject* p = Obj("Passenger" + std::to_string(k));
      p->tag = "Passenger";
      p->transform().SetPosition({10, 0, 7.f + k});
      // Starts as a solid box so that the switch to a trigger on boarding can be seen.
      p->AddComponent<engine::BoxCollider>()->isTrigger = false;
      p->AddComponent<PassengersScript>()->PathNo = k == 1 ? 3 : 1;  // 3 walks the gate 1 path
      passengers.push_back(p);
    }
    t.Frames(2);
    ASSERT_EQ(way->passengers.size(), static_cast<size_t>(passengerCount));
  }
  // Seated means attached to the vehicle, not merely standing near it.
  bool Seated(int k) { return passengers[k]->transform().parent() == &vehicle->transform(); }
  bool Frozen() { return vehicle->GetComponent<engine::Rigidbody>()->isKinematic; }

  PassengerWay* way = nullptr;
  std::vector<GameObject*> passengers;
};

// The first passenger arrives between 1.4 and 1.6 s and the release falls between 3.4 and 3.6 s,
// so the checks bracket both moments instead of naming an exact frame.
TEST_F(Boarding, PassengersWalkOneSecondApartAndTheVehicleIsReleasedTwoSecondsAfterTheFirstSits) {
  CreateBoarding(3, 4);
  m->_MovePassengers = true;
  float start = engine::Time::time();
  // Waits for a time counted from the start, not from the last check, so frame overshoot does not
  // add up.
  auto at = [&](float s) { t.RunUntil([&] { return engine::Time::time() - start >= s; }); };
  at(0.1f);
  EXPECT_TRUE(way->AdPsnger);
  EXPECT_TRUE(Frozen());
  EXPECT_TRUE(passengers[0]->GetComponent<engine::BoxCollider>()->isTrigger);
  EXPECT_LT(passengers[0]->transform().position().x, 10);  // walking
  EXPECT_EQ(passengers[1]->transform().position().x, 10);  // waits its second
  at(1.4f);
  EXPECT_FALSE(Seated(0));
  EXPECT_LT(passengers[1]->transform().position().x, 10);
  at(1.6f);
  // The third passenger would set off at 2 s, yet is seated here too: the first arrival seats
  // everyone.
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Seated(k)) << k;
  // Passenger 2 has seat 2, at 0.5 * 2 = 1.
  EXPECT_NEAR(passengers[2]->transform().localPosition().x, 1.0f, 1e-3f);
  EXPECT_TRUE(Frozen());
  at(3.4f);
  EXPECT_TRUE(Frozen());
  EXPECT_TRUE(m->_MovePassengers);
  at(3.6f);
  EXPECT_FALSE(Frozen());
  EXPECT_FALSE(m->_MovePassengers);
  size_t walks = 0;
  // One walk trigger for each of the three passengers, the one seated before its turn included.
  for (const auto& r : offroad::RecordedAnimTriggers()) walks += r.trigger == "walk";
  EXPECT_EQ(walks, 3u);
}

TEST_F(Boarding, AtTheEndPointPassengersWalkOutAndTheMissionFinishesASecondAfterTheLastWalk) {
  CreateBoarding(1, 1);
  m->_MovePassengers = true;
  // Longer than the 3.6 s by which the first test sees the vehicle released, so boarding is over.
  t.Seconds(4);
  ASSERT_TRUE(Seated(0));
  // Four wheels in the end zone start the alighting.
  m->FinishPointwheelCount = 4;
  t.Frames(1);
  EXPECT_TRUE(way->removePsnger);
  // The controller finishes on its own while the vehicle stands in the zone; take it out of the way.
  m->FinishPointwheelCount = 0;
  m->_Finish = false;
  t.Seconds(2.2f);
  EXPECT_EQ(passengers[0]->transform().position(), engine::Vec3(5, 0, 20));
  // At 2.2 s the passenger has reached the out point but the second of waiting still runs; at 3.2
  // s it is over.
  EXPECT_FALSE(m->_Finish);
  t.Seconds(1.0f);
  EXPECT_TRUE(m->_Finish);
}

TEST_F(Boarding, MorePassengersThanSeatsSeatsWhatFitsWithOneError) {
  CreateBoarding(4, 3);
  m->_MovePassengers = true;
  // Outlasts the fourth passenger's wait of 3 s, so the one left unseated is not simply still
  // waiting.
  t.Seconds(5);
  EXPECT_TRUE(Seated(2));
  EXPECT_FALSE(Seated(3));
  // The shortage is reported once for the whole boarding, not again on later frames.
  EXPECT_EQ(engine::Log::Count("passengers and 3 seats"), 1u);
}

}  // namespace
}  // namespace offroad_test
