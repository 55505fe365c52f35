// The script commands every scene can use: time, taps, keys, settings, scenes, objects, texts, log.
#include <fmt/format.h>

#include <cmath>

#include "app/Commands.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/device/Device.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace app {

using engine::Engine;

namespace {

// Check for arguments that are durations: they must parse and must not be below zero. Zero is
// accepted. The second parameter is the argument's name as the usage text spells it, so the
// message points at the right word.
CommandResult NeedNumber(const std::string& s, const char* what) {
  double d;
  // Returning here on a failed parse keeps the comparison below from reading a variable that was
  // not set.
  if (!ParseDouble(s, d)) return fmt::format("{} must be a number, got '{}'", what, s);
  if (d < 0) return fmt::format("{} must not be negative", what);
  return std::nullopt;
}

// Runs frames until `done()`; fails after `timeout` simulated seconds when timeout >= 0.
CommandResult FramesUntil(ScriptHost& host, const std::function<bool()>& done, double timeout,
                          const std::function<std::string()>& timeoutMessage) {
  // The limit counts from the moment the command starts, in simulated seconds, so it does not
  // depend on how fast the machine runs the frames.
  double start = host.simulatedSeconds();
  // The condition is tested before the limit and before any frame. If it already holds, the call
  // succeeds without running a frame, even with a timeout of 0. If it does not hold and the
  // timeout is 0, it fails at once.
  while (!done()) {
    // A negative timeout means no limit, and then timeoutMessage is not called and may be empty.
    // The small margin allows for rounding in summed frame times: adding 0.1 ten times gives
    // 0.9999999999999999, which would otherwise miss a limit of 1 and cost one more frame.
    if (timeout >= 0 && host.simulatedSeconds() - start >= timeout - 1e-9) return timeoutMessage();
    // Frame() returning false ends the wait with kStopped, so a run that is stopped is not
    // mistaken for the condition having been met.
    if (!host.Frame()) return kStopped;
  }
  return std::nullopt;
}

// Gives the scene time to react after a command has acted on it. A count of 0 succeeds without
// running a frame, and a stop part way through gives up the frames that remain.
CommandResult RunFrames(ScriptHost& host, long long n) {
  for (long long i = 0; i < n; ++i)
    if (!host.Frame()) return kStopped;
  return std::nullopt;
}

// Returns an empty string when no scene is active, so callers can compare names without a null
// test of their own.
std::string ActiveSceneName() {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s ? s->name : std::string();
}

// Scans all the stored values for the key. The optional keeps a key that is not stored apart from
// one that holds 0 or an empty string, and the returned value keeps its stored type, which
// expect-pref uses to choose its comparison.
std::optional<engine::PrefsValue> StoredValue(const std::string& key) {
  for (auto& [k, v] : engine::Prefs::Current().AllValues())
    if (k == key) return v;
  return std::nullopt;
}

}  // namespace

// Turns a stored value into text for messages. Floats are printed with the fewest digits that
// identify them, so 0.1f shows as 0.1. The last line assumes a string is the one kind left;
// std::get would throw for another.
std::string FormatPref(const engine::PrefsValue& v) {
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
  return std::get<std::string>(v);
}

void RegisterBasicCommands() {
  ScriptCommands::Register({"wait", "wait SECONDS", 1, 1,
                            [](const ScriptLine& l) { return NeedNumber(l.args[0], "SECONDS"); },
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              double s;
                              ParseDouble(l.args[0], s);
                              double end = h.simulatedSeconds() + s;
                              return FramesUntil(h, [&] { return h.simulatedSeconds() >= end - 1e-9; }, -1, {});
                            }});

  ScriptCommands::Register({"frames", "frames N", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              long long n;
                              if (!ParseInt(l.args[0], n) || n < 0) return "N must be a whole number, 0 or more";
                              return std::nullopt;
                            },
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              long long n;
                              ParseInt(l.args[0], n);
                              return RunFrames(h, n);
                            }});

  ScriptCommands::Register({"tap", "tap OBJECT-PATH", 1, 1, nullptr,
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              std::string err = engine::UI::Press(*g);
                              if (!err.empty()) return fmt::format("cannot tap '{}': {}", l.args[0], err);
                              return RunFrames(h, 1);
                            }});

  // Calls a registered handler on an object's components, as a bound button or a message would.
  ScriptCommands::Register({"send", "send OBJECT-PATH HANDLER [VALUE]", 2, 3, nullptr,
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              const engine::HandlerInfo* handler = nullptr;
                              for (const auto& c : g->components())
                                if ((handler = c->typeInfo().FindHandler(l.args[1]))) break;
                              if (!handler) return fmt::format("'{}' has no handler '{}'", l.args[0], l.args[1]);
                              engine::Arg arg;
                              if (l.args.size() > 2) {
                                const std::string& v = l.args[2];
                                long long i;
                                switch (handler->kind) {
                                  case engine::ArgKind::Int:
                                    if (!ParseInt(v, i) || i < INT32_MIN || i > INT32_MAX)
                                      return fmt::format("'{}' is not a 32-bit whole number", v);
                                    arg = static_cast<int>(i);
                                    break;
                                  case engine::ArgKind::Float: {
                                    float f;
                                    if (!ParseFloat(v, f)) return fmt::format("'{}' is not a 32-bit float", v);
                                    arg = f;
                                    break;
                                  }
                                  case engine::ArgKind::Bool:
                                    if (v != "true" && v != "false") return fmt::format("'{}' is not true or false", v);
                                    arg = v == "true";
                                    break;
                                  case engine::ArgKind::String: arg = v; break;
                                  default: return fmt::format("'{}' takes no value", l.args[1]);
                                }
                              }
                              g->SendMessage(l.args[1], arg);
                              return RunFrames(h, 1);
                            }});

  // What a finger at the centre of a control would press: the control itself, on screen, not covered.
  ScriptCommands::Register({"expect-tappable", "expect-tappable OBJECT-PATH", 1, 1, nullptr,
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              if (!g->activeInHierarchy()) return fmt::format("'{}' is not shown", l.args[0]);
                              auto* control = g->GetComponent<engine::Selectable>();
                              auto* rect = g->GetComponent<engine::RectTransform>();
                              if (!control || !rect) return fmt::format("'{}' is not a control on a canvas", l.args[0]);
                              if (!control->IsInteractable()) return fmt::format("'{}' is not interactable", l.args[0]);
                              engine::Rect r = rect->screenRect();
                              engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
                              if (c.x < 0 || c.y < 0 || c.x >= engine::Screen::width() || c.y >= engine::Screen::height())
                                return fmt::format("the centre of '{}' ({:.0f}, {:.0f}) is off the {}x{} screen", l.args[0], c.x,
                                                   c.y, engine::Screen::width(), engine::Screen::height());
                              engine::Selectable* got = engine::UI::SelectableAt(c);
                              if (got == control) return std::nullopt;
                              engine::Graphic* top = engine::UI::Raycast(c);
                              return fmt::format("a tap at the centre of '{}' ({:.0f}, {:.0f}) reaches {} instead", l.args[0], c.x, c.y,
                                                 top ? "'" + top->gameObject().Path() + "'" : std::string("nothing"));
                            }});

  ScriptCommands::Register({"touch", "touch X Y", 2, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              float f;
                              if (!ParseFloat(l.args[0], f) || !ParseFloat(l.args[1], f)) return "X and Y must be numbers";
                              return std::nullopt;
                            },
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              float x, y;
                              ParseFloat(l.args[0], x);
                              ParseFloat(l.args[1], y);
                              engine::InputFeed::Tap({x, y});
                              return RunFrames(h, 2);
                            }});

  ScriptCommands::Register({"key", "key NAME", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              engine::KeyCode k;
                              if (!engine::ParseKeyCode(l.args[0], k)) return fmt::format("unknown key '{}'", l.args[0]);
                              return std::nullopt;
                            },
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              engine::KeyCode k;
                              engine::ParseKeyCode(l.args[0], k);
                              engine::InputFeed::PressKey(k);
                              return RunFrames(h, 2);
                            }});

  ScriptCommands::Register({"set-pref", "set-pref int|float|string KEY VALUE", 3, 3,
                            [](const ScriptLine& l) -> CommandResult {
                              const std::string& t = l.args[0];
                              long long i;
                              if (t == "int") {
                                if (!ParseInt(l.args[2], i) || i < INT32_MIN || i > INT32_MAX)
                                  return fmt::format("'{}' is not a 32-bit whole number", l.args[2]);
                              } else if (t == "float") {
                                float f;
                                if (!ParseFloat(l.args[2], f)) return fmt::format("'{}' is not a 32-bit float", l.args[2]);
                              } else if (t != "string") {
                                return "the type must be int, float or string";
                              }
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              const std::string& t = l.args[0];
                              if (t == "int") {
                                long long i;
                                ParseInt(l.args[2], i);
                                engine::Prefs::SetInt(l.args[1], static_cast<int>(i));
                              } else if (t == "float") {
                                float f;
                                ParseFloat(l.args[2], f);
                                engine::Prefs::SetFloat(l.args[1], f);
                              } else {
                                engine::Prefs::SetString(l.args[1], l.args[2]);
                              }
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-pref", "expect-pref KEY VALUE", 2, 2, nullptr,
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              auto v = StoredValue(l.args[0]);
                              if (!v) return fmt::format("'{}' is not stored (expected {})", l.args[0], l.args[1]);
                              bool ok = false;
                              if (auto* i = std::get_if<int>(&*v)) {
                                long long e;
                                ok = ParseInt(l.args[1], e) && e == *i;
                              } else if (auto* f = std::get_if<float>(&*v)) {
                                double e;
                                ok = ParseDouble(l.args[1], e) &&
                                     std::fabs(static_cast<double>(*f) - e) <= 1e-4 * std::max(1.0, std::fabs(e));
                              } else {
                                ok = std::get<std::string>(*v) == l.args[1];
                              }
                              if (!ok) return fmt::format("'{}' is {}, expected {}", l.args[0], FormatPref(*v), l.args[1]);
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-scene", "expect-scene NAME", 1, 1, nullptr,
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              std::string s = ActiveSceneName();
                              if (s != l.args[0]) return fmt::format("the scene is '{}', expected '{}'", s, l.args[0]);
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"wait-until-scene", "wait-until-scene NAME [TIMEOUT]", 1, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              return l.args.size() > 1 ? NeedNumber(l.args[1], "TIMEOUT") : std::nullopt;
                            },
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              double timeout = 60;
                              if (l.args.size() > 1) ParseDouble(l.args[1], timeout);
                              return FramesUntil(
                                  h, [&] { return ActiveSceneName() == l.args[0] && !Engine::Current().sceneSwitchPending(); },
                                  timeout, [&] {
                                    return fmt::format("the scene is still '{}' after {} s, expected '{}'",
                                                       ActiveSceneName(), timeout, l.args[0]);
                                  });
                            }});

  ScriptCommands::Register({"expect-active", "expect-active OBJECT-PATH [true|false]", 1, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              if (l.args.size() > 1 && l.args[1] != "true" && l.args[1] != "false")
                                return "the state must be true or false";
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              bool want = l.args.size() < 2 || l.args[1] == "true";
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              if (g->activeInHierarchy() != want)
                                return fmt::format("'{}' is {}, expected {}", l.args[0],
                                                   g->activeInHierarchy() ? "active" : "inactive",
                                                   want ? "active" : "inactive");
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-text", "expect-text OBJECT-PATH TEXT", 2, 2, nullptr,
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              auto* t = g->GetComponent<engine::Text>();
                              if (!t) return fmt::format("'{}' has no Text", l.args[0]);
                              if (t->text != l.args[1] && t->plainText() != l.args[1])
                                return fmt::format("'{}' shows \"{}\", expected \"{}\"", l.args[0], t->text, l.args[1]);
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-sprite", "expect-sprite OBJECT-PATH SPRITE", 2, 2, nullptr,
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              auto* img = g->GetComponent<engine::Image>();
                              if (!img) return fmt::format("'{}' has no Image", l.args[0]);
                              if (img->sprite != l.args[1])
                                return fmt::format("'{}' shows sprite '{}', expected '{}'", l.args[0], img->sprite, l.args[1]);
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-log", "expect-log TEXT", 1, 1, nullptr,
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              if (!engine::Log::Contains(l.args[0])) return fmt::format("no log line contains \"{}\"", l.args[0]);
                              return std::nullopt;
                            }});
}

}  // namespace app
