// Script commands for the city's traffic: wait until a traffic car's driver shows a state (braking for a
// zone, something in its braking trigger, backing up, the waypoint it drives to), slow a car down to stage
// a queue, and check that two objects keep apart.
#include <fmt/format.h>

#include <cmath>
#include <string_view>

#include "app/Commands.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "game/traffic/AICarScript.h"

namespace app {

namespace {

constexpr std::string_view kFields[] = {"isBreakFront", "inSector", "isBreaking", "reversing", "currentPathObj"};

bool KnownField(const std::string& f) {
  for (std::string_view k : kFields)
    if (f == k) return true;
  return false;
}

std::string Value(const AICarScript& car, const std::string& field) {
  auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  if (field == "isBreakFront") return flag(car.isBreakFront);
  if (field == "inSector") return flag(car.inSector);
  if (field == "isBreaking") return flag(car.isBreaking);
  if (field == "reversing") return flag(car.reversing);
  return std::to_string(car.currentPathObj);
}

CommandResult NeedNumber(const std::string& s) {
  double d;
  if (!ParseDouble(s, d) || d < 0) return fmt::format("'{}' is not a number of 0 or more", s);
  return std::nullopt;
}

AICarScript* Car(const std::string& path, std::string& error) {
  engine::GameObject* g = engine::FindByPath(path);
  if (!g) {
    error = fmt::format("no object '{}'", path);
    return nullptr;
  }
  AICarScript* car = g->GetComponent<AICarScript>();
  if (!car) error = fmt::format("'{}' is not a traffic car", path);
  return car;
}

}  // namespace

void RegisterTrafficCommands() {
  ScriptCommands::Register(
      {"traffic-top-speed", "traffic-top-speed OBJECT-PATH KMH", 2, 2,
       [](const ScriptLine& l) { return NeedNumber(l.args[1]); },
       [](ScriptHost&, const ScriptLine& l) -> CommandResult {
         std::string error;
         AICarScript* car = Car(l.args[0], error);
         if (!car) return error;
         double kmh = 0;
         ParseDouble(l.args[1], kmh);
         car->topSpeed = static_cast<float>(kmh);
         return std::nullopt;
       }});
  ScriptCommands::Register(
      {"expect-apart", "expect-apart OBJECT-PATH OBJECT-PATH MIN [SECONDS]", 3, 4,
       [](const ScriptLine& l) -> CommandResult {
         if (auto e = NeedNumber(l.args[2])) return e;
         if (l.args.size() > 3) return NeedNumber(l.args[3]);
         return std::nullopt;
       },
       [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
         double least = 0, seconds = 0;
         ParseDouble(l.args[2], least);
         if (l.args.size() > 3) ParseDouble(l.args[3], seconds);
         const double start = h.simulatedSeconds();
         for (;;) {
           engine::GameObject* a = engine::FindByPath(l.args[0]);
           engine::GameObject* b = engine::FindByPath(l.args[1]);
           if (!a || !b) return fmt::format("no object '{}'", a ? l.args[1] : l.args[0]);
           const engine::Vec3 pa = a->transform().position(), pb = b->transform().position();
           const double gap = std::hypot(pa.x - pb.x, pa.z - pb.z);
           if (gap < least)
             return fmt::format("'{}' and '{}' are {:.1f} apart at ({:.1f}, {:.1f}), expected at least {}", l.args[0],
                                l.args[1], gap, pb.x, pb.z, least);
           if (h.simulatedSeconds() - start >= seconds) return std::nullopt;
           if (!h.Frame()) return kStopped;
         }
       }});
  ScriptCommands::Register(
      {"wait-until-traffic", "wait-until-traffic OBJECT-PATH FIELD VALUE [TIMEOUT]", 3, 4,
       [](const ScriptLine& l) -> CommandResult {
         if (!KnownField(l.args[1]))
           return fmt::format("unknown traffic field '{}' (isBreakFront, inSector, isBreaking, reversing or "
                              "currentPathObj)",
                              l.args[1]);
         double d;
         if (l.args.size() > 3 && (!ParseDouble(l.args[3], d) || d < 0))
           return fmt::format("'{}' is not a number of seconds", l.args[3]);
         return std::nullopt;
       },
       [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
         double timeout = 60;
         if (l.args.size() > 3) ParseDouble(l.args[3], timeout);
         const double start = h.simulatedSeconds();
         for (;;) {
           engine::GameObject* g = engine::FindByPath(l.args[0]);
           if (!g) return fmt::format("no object '{}'", l.args[0]);
           const AICarScript* car = g->GetComponent<AICarScript>();
           if (!car) return fmt::format("'{}' is not a traffic car", l.args[0]);
           const std::string now = Value(*car, l.args[1]);
           if (now == l.args[2]) return std::nullopt;
           if (h.simulatedSeconds() - start >= timeout) {
             const engine::Vec3 p = g->transform().position();
             return fmt::format("'{}' has {} {} after {} s, expected {}; it is at ({:.1f}, {:.1f})", l.args[0],
                                l.args[1], now, timeout, l.args[2], p.x, p.z);
           }
           if (!h.Frame()) return kStopped;
         }
       }});
}

}  // namespace app
