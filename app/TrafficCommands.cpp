// Script commands for the city's traffic: wait until a traffic car's driver shows a state (braking for a
// zone, something in its braking trigger, backing up, the waypoint it drives to).
#include <fmt/format.h>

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

}  // namespace

void RegisterTrafficCommands() {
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
