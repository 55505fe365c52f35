// Script commands that drive the player's vehicle through its control struct, the way touch controls do.
#include <fmt/format.h>

#include <cmath>

#include "app/Commands.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleControl.h"

namespace app {

namespace {

using engine::VehicleControl;

// Sets just the named control and leaves the others alone. False means an unknown name, which lets
// the check of `hold` use it on a scratch struct to test the word.
bool ApplyHold(const std::string& control, VehicleControl& c) {
  if (control == "throttle") c.throttle = 1;
  else if (control == "brake") c.brake = 1;
  else if (control == "left") c.steer = -1;
  else if (control == "right") c.steer = 1;
  else if (control == "handbrake") c.handbrake = true;
  else return false;
  return true;
}

// Distance on the ground plane: height is ignored, so targets can be given as X and Z with y at 0.
float Flat(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The steering a driver would give to reach a point: aim at it, ease off when close or when turning hard.
VehicleControl SteerTowards(const engine::CarController& car, engine::Vec3 target) {
  // Starts from a default struct, so nothing held in an earlier frame carries over.
  VehicleControl c;
  engine::Vec3 local = car.transform().InverseTransformPoint(target);
  // The target is in the car's own frame, so 0 is straight ahead and positive is to the right, up
  // to 180 either way for a point behind.
  float angle = std::atan2(local.x, local.z) * engine::kRad2Deg;
  // Full lock from 30 degrees on: 15 degrees gives 0.5, while 45 would give 1.5 and is cut to 1.
  c.steer = engine::Clamp(angle / 30.0f, -1.0f, 1.0f);
  float distance = Flat(car.transform().position(), target);
  // In km/h: 10 m away gives 8 + 20 = 28, and the cap of 45 is reached at 18.5 m. A target more
  // than 45 degrees off the nose lowers it to 15 at most.
  float wanted = std::min(45.0f, 8.0f + distance * 2.0f);
  if (std::fabs(angle) > 45.0f) wanted = std::min(wanted, 15.0f);
  // Between the wanted speed and 8 above it the car coasts, which keeps it from switching between
  // throttle and brake each frame. With 28 wanted, it brakes only above 36.
  if (car.speed < wanted) c.throttle = 1;
  else if (car.speed > wanted + 8.0f) c.brake = 1;
  return c;
}

// Covers the start of a command only; the loops below look the vehicle up again on each pass,
// since it can go away while frames run.
CommandResult NeedCar() {
  if (!engine::PlayerVehicle::Get()) return std::string("there is no player vehicle");
  return std::nullopt;
}

// from skips leading arguments that are not numbers, such as an object path. Going on to the end
// also covers an optional last argument.
CommandResult NeedNumbers(const ScriptLine& l, size_t from) {
  for (size_t i = from; i < l.args.size(); ++i) {
    double d;
    if (!ParseDouble(l.args[i], d)) return fmt::format("'{}' is not a number", l.args[i]);
  }
  return std::nullopt;
}

// Meant for text that the command's check has already accepted, so the parse result is not looked
// at.
double Num(const std::string& s) {
  double d = 0;
  ParseDouble(s, d);
  return d;
}

}  // namespace

// None of these commands sets the prelude flag, so the first one in a script ends the prelude.
void RegisterVehicleCommands() {
  ScriptCommands::Register({"hold", "hold throttle|brake|left|right|handbrake SECONDS", 2, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              VehicleControl c;
                              if (!ApplyHold(l.args[0], c)) return fmt::format("unknown control '{}'", l.args[0]);
                              double s;
                              if (!ParseDouble(l.args[1], s) || s < 0) return "SECONDS must be a number, 0 or more";
                              return std::nullopt;
                            },
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              if (auto e = NeedCar()) return e;
                              double end = h.simulatedSeconds() + Num(l.args[1]);
                              // The small margin stops a sum of frame times that lands just short
                              // of the end from costing one more frame. With 0 seconds no frame
                              // runs, but the controls are still reset below.
                              while (h.simulatedSeconds() < end - 1e-9) {
                                VehicleControl* c = engine::PlayerVehicle::Control();
                                if (!c) return std::string("the player vehicle is gone");
                                // Set again before every frame, so a change made to this control
                                // during the last frame does not end the hold.
                                ApplyHold(l.args[0], *c);
                                if (!h.Frame()) return kStopped;
                              }
                              // Releases all controls, including ones this command did not set. A
                              // run that stops early returns before this.
                              if (VehicleControl* c = engine::PlayerVehicle::Control()) *c = VehicleControl{};
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"drive-to", "drive-to X Z [TIMEOUT]", 2, 3,
                            [](const ScriptLine& l) { return NeedNumbers(l, 0); },
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              if (auto e = NeedCar()) return e;
                              engine::Vec3 target{static_cast<float>(Num(l.args[0])), 0,
                                                  static_cast<float>(Num(l.args[1]))};
                              double timeout = l.args.size() > 2 ? Num(l.args[2]) : 120.0;
                              double start = h.simulatedSeconds();
                              for (;;) {
                                engine::CarController* car = engine::PlayerVehicle::Get();
                                if (!car) return std::string("the player vehicle is gone");
                                engine::Vec3 p = car->transform().position();
                                // Arrival is tested before the timeout, so a car already within 3
                                // m succeeds even with a timeout of 0. Arriving does not mean
                                // standing still: the controls are released and the car may roll
                                // on.
                                if (Flat(p, target) <= 3.0f) break;
                                if (h.simulatedSeconds() - start >= timeout)
                                  return fmt::format("did not reach ({}, {}) within {} s: the car is at ({:.1f}, {:.1f}), {:.1f} m away",
                                                     target.x, target.z, timeout, p.x, p.z, Flat(p, target));
                                // Steering is worked out afresh each frame from the current
                                // position and replaces the whole control struct.
                                car->control = SteerTowards(*car, target);
                                if (!h.Frame()) return kStopped;
                              }
                              if (VehicleControl* c = engine::PlayerVehicle::Control()) *c = VehicleControl{};
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-near", "expect-near OBJECT-PATH X Z R", 4, 4,
                            [](const ScriptLine& l) { return NeedNumbers(l, 1); },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              engine::Vec3 p = g->transform().position();
                              engine::Vec3 want{static_cast<float>(Num(l.args[1])), 0, static_cast<float>(Num(l.args[2]))};
                              float d = Flat(p, want);
                              // A distance of exactly R passes. The object's height plays no part.
                              if (d > Num(l.args[3]))
                                return fmt::format("'{}' is at ({:.2f}, {:.2f}), {:.2f} from ({}, {}); expected within {}",
                                                   l.args[0], p.x, p.z, d, l.args[1], l.args[2], l.args[3]);
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-speed-above", "expect-speed-above KMH", 1, 1,
                            [](const ScriptLine& l) { return NeedNumbers(l, 0); },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::CarController* car = engine::PlayerVehicle::Get();
                              if (!car) return std::string("there is no player vehicle");
                              // Exactly the given speed fails. The speed is read once, without
                              // running a frame, so a script has to get the car moving first.
                              if (car->speed <= Num(l.args[0]))
                                return fmt::format("the speed is {:.1f} km/h, expected above {}", car->speed, l.args[0]);
                              return std::nullopt;
                            }});

  // Puts an object somewhere (a walker in the car's way, a prop); an agent finds its place from there.
  ScriptCommands::Register({"place", "place OBJECT-PATH X Y Z", 4, 4,
                            [](const ScriptLine& l) { return NeedNumbers(l, 1); },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              // Unlike `expect-near`, this takes a height as well. No frame runs
                              // here; the simulation goes on from the new place with the next
                              // command that runs one.
                              g->transform().SetPosition({static_cast<float>(Num(l.args[1])),
                                                          static_cast<float>(Num(l.args[2])),
                                                          static_cast<float>(Num(l.args[3]))});
                              return std::nullopt;
                            }});
}

}  // namespace app
