// Script commands for the device and network stand-ins: the wall clock and its UTC offset, the app
// leaving and returning, the Wi-Fi state, and how the simulated resolver and web answer.
#include <fmt/format.h>

#include "app/Commands.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/device/Clock.h"
#include "engine/net/Network.h"
#include "engine/services/JavaBridge.h"

namespace app {

namespace {

// "-90", "120", "2m", "5h", "1d" (sign allowed) in seconds.
bool ParseDuration(const std::string& s, long long& seconds) {
  // Splits off an optional unit letter and scales the whole number before it: "2m" becomes 2 * 60
  // = 120 and "-90" stays -90 seconds. Fractions such as "1.5h" are refused, because the integer
  // parser stops at the point. seconds is written only on success.
  if (s.empty()) return false;
  long long unit = 1;
  std::string number = s;
  switch (s.back()) {
    case 's': unit = 1; number.pop_back(); break;
    case 'm': unit = 60; number.pop_back(); break;
    case 'h': unit = 3600; number.pop_back(); break;
    case 'd': unit = 86400; number.pop_back(); break;
    default: break;
  }
  // The emptiness test matters for input such as "m", where removing the unit leaves nothing to
  // index; ParseInt then refuses it.
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  long long n = 0;
  if (!ParseInt(number, n)) return false;
  seconds = n * unit;
  return true;
}

// Lets a command that changes the state of the game pass one frame, turning a refused frame into
// kStopped so that Script::Run reports a stop and not a failure.
CommandResult RunOne(ScriptHost& h) {
  if (!h.Frame()) return kStopped;
  return std::nullopt;
}

}  // namespace

// Each command comes as a pair: the check refuses bad arguments when the script is read, and the
// run function parses the same text again later. That is why the run functions ignore the results
// of ParseDuration, ParseInt and ParseDouble. Keep the two halves in step: a form accepted only by
// the check would fall into a run function's last branch.
void RegisterServiceCommands() {
  ScriptCommands::Register(
      {"clock", "clock set LOCALTIME | clock move DURATION | clock offset +HH:MM", 2, 2,
       [](const ScriptLine& l) -> CommandResult {
         const std::string& what = l.args[0];
         if (what == "set") {
           engine::LocalTime t;
           if (!engine::Clock::Parse(l.args[1], t)) return fmt::format("'{}' is not a time like 2026-12-28T09:00:00+07:00", l.args[1]);
           return std::nullopt;
         }
         if (what == "move") {
           long long s;
           if (!ParseDuration(l.args[1], s)) return fmt::format("'{}' is not a duration like -90, 2m, 5h or 1d", l.args[1]);
           return std::nullopt;
         }
         if (what == "offset") {
           engine::LocalTime t;
           // The offset is tested by appending it to a fixed date, which gives the clock's parser
           // a full local time: "+07:00" becomes "2000-01-01T00:00:00+07:00". The length test
           // holds the argument to the six characters of +HH:MM, whatever else the parser takes.
           if (!engine::Clock::Parse("2000-01-01T00:00:00" + l.args[1], t) || l.args[1].size() != 6)
             return fmt::format("'{}' is not a UTC offset like +07:00", l.args[1]);
           return std::nullopt;
         }
         return std::string("usage: clock set LOCALTIME | clock move DURATION | clock offset +HH:MM");
       },
       [](ScriptHost&, const ScriptLine& l) -> CommandResult {
         const std::string& what = l.args[0];
         // Only `set` and `offset` can turn this false; `move` has no result to report.
         bool ok = true;
         if (what == "set") {
           ok = engine::Clock::SetFixed(l.args[1], true);
         } else if (what == "move") {
           long long s = 0;
           ParseDuration(l.args[1], s);
           engine::Clock::Move(s);
         } else {
           // The check let through just three words, so what is left here is `offset`.
           ok = engine::Clock::SetOffset(l.args[1]);
         }
         if (!ok) return fmt::format("cannot {} the clock to '{}'", what, l.args[1]);
         return std::nullopt;
       },
       true});

  ScriptCommands::Register({"app", "app background|foreground", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              if (l.args[0] == "background" || l.args[0] == "foreground") return std::nullopt;
                              return std::string("usage: app background|foreground");
                            },
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              engine::Engine& e = engine::Engine::Current();
                              if (l.args[0] == "background") {
                                // Leaving takes the focus away and then pauses; returning undoes
                                // the two in reverse, so the game is never paused while it holds
                                // the focus.
                                e.SetFocus(false);
                                e.SetPaused(true);
                              } else {
                                e.SetPaused(false);
                                e.SetFocus(true);
                              }
                              // One frame passes in the new state before the next script line.
                              // This command does not set the prelude flag, so it also ends the
                              // prelude.
                              return RunOne(h);
                            }});

  ScriptCommands::Register({"wifi", "wifi 0..4|fail", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              long long n;
                              // n has no value until ParseInt succeeds, so the range tests must
                              // stay behind it.
                              if (l.args[0] == "fail" || (ParseInt(l.args[0], n) && n >= 0 && n <= 4)) return std::nullopt;
                              return std::string("usage: wifi 0..4|fail");
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              if (l.args[0] == "fail") {
                                engine::JavaBridge::SetWifiQueryFails(true);
                              } else {
                                long long n = 0;
                                ParseInt(l.args[0], n);
                                // A number also ends an earlier failure: after `wifi fail`, `wifi
                                // 3` makes the query answer again, with state 3.
                                engine::JavaBridge::SetWifiQueryFails(false);
                                engine::JavaBridge::SetWifiState(static_cast<int>(n));
                              }
                              return std::nullopt;
                            },
                            true});

  ScriptCommands::Register(
      {"net", "net dns ok|fail [SECONDS]|hang | net web ok|fail|hang", 2, 3,
       [](const ScriptLine& l) -> CommandResult {
         const std::string& kind = l.args[0];
         const std::string& what = l.args[1];
         // Up to three arguments are allowed for the sake of `net dns fail SECONDS`, so every
         // other form has to insist on exactly two.
         if (kind == "dns" && (what == "ok" || what == "hang") && l.args.size() == 2) return std::nullopt;
         if (kind == "dns" && what == "fail") {
           double d = 0;
           // Without SECONDS the delay passed on is 0. NaN is refused by ParseDouble, which the d
           // < 0 test alone would let through.
           if (l.args.size() == 3 && (!ParseDouble(l.args[2], d) || d < 0)) return std::string("SECONDS must be a number, 0 or more");
           return std::nullopt;
         }
         if (kind == "web" && (what == "ok" || what == "fail" || what == "hang") && l.args.size() == 2) return std::nullopt;
         return std::string("usage: net dns ok|fail [SECONDS]|hang | net web ok|fail|hang");
       },
       [](ScriptHost&, const ScriptLine& l) -> CommandResult {
         using engine::net::Network;
         const std::string& what = l.args[1];
         if (l.args[0] == "dns") {
           double d = 0;
           if (l.args.size() == 3) ParseDouble(l.args[2], d);
           // The check has limited the word to ok, fail or hang, so the last branch stands for
           // hang. For ok and hang the seconds are 0.
           Network::SetDns(what == "ok"     ? engine::net::DnsBehaviour::Ok
                           : what == "fail" ? engine::net::DnsBehaviour::Fail
                                            : engine::net::DnsBehaviour::Hang,
                           static_cast<float>(d));
         } else {
           Network::SetWeb(what == "ok"     ? engine::net::WebBehaviour::Ok
                           : what == "fail" ? engine::net::WebBehaviour::Fail
                                            : engine::net::WebBehaviour::Hang);
         }
         return std::nullopt;
       },
       true});
}

}  // namespace app
