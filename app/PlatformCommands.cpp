// Script commands for the platform's stand-ins: whether the player is signed in to achievements,
// the progress reports the game sent, the outside pages it asked the device to open, and the answers to
// permission requests.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/Commands.h"
#include "app/Script.h"
#include "engine/device/Device.h"
#include "engine/device/Permissions.h"
#include "engine/services/Achievements.h"

namespace app {

void RegisterPlatformCommands() {
  ScriptCommands::Register({"achievements", "achievements signed-in|signed-out", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              // Only these two words pass, because the function below compares
                              // with "signed-in" alone and would take any other word as signed
                              // out.
                              if (l.args[0] != "signed-in" && l.args[0] != "signed-out")
                                return std::string("usage: achievements signed-in|signed-out");
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::Achievements::SetSignedIn(l.args[0] == "signed-in");
                              return std::nullopt;
                            },
                            true});
  ScriptCommands::Register({"expect-achievement", "expect-achievement ID COUNT", 2, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              long long n;
                              // ParseInt comes first, so n is read only once a number has been
                              // stored in it.
                              if (!ParseInt(l.args[1], n) || n < 0) return std::string("COUNT must be a whole number, 0 or more");
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              long long want = 0;
                              // The result is not tested here because the check above has already
                              // turned down text that does not parse or is negative.
                              ParseInt(l.args[1], want);
                              long long have = 0;
                              // Each comparison adds 1 or 0, so repeated reports count separately:
                              // reports a, b, a with ID a give 2.
                              for (const auto& r : engine::Achievements::reports()) have += r.id == l.args[0];
                              // The count must match exactly, neither more nor fewer. COUNT 0
                              // therefore states that the achievement has not been reported.
                              if (have != want)
                                return fmt::format("'{}' was reported {} times, expected {}", l.args[0], have, want);
                              return std::nullopt;
                            }});
  ScriptCommands::Register({"permission", "permission STORAGE|PHONE|LOCATION granted|allow|denied|never", 2, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              // Parse gives an empty result for a name it does not know, and that
                              // is all this check looks at; the value itself is parsed again when
                              // the command runs.
                              if (!engine::Permissions::Parse(l.args[0]))
                                return std::string("the permission must be STORAGE, PHONE or LOCATION");
                              if (!engine::Permissions::ParseAnswer(l.args[1]))
                                return std::string("the answer must be granted, allow, denied or never");
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              // Both results are dereferenced without a test, which relies on the
                              // check above having accepted the same two words. A change to what
                              // that check lets through must keep this true.
                              engine::Permissions::SetAnswer(*engine::Permissions::Parse(l.args[0]),
                                                             *engine::Permissions::ParseAnswer(l.args[1]));
                              return std::nullopt;
                            },
                            true});
  ScriptCommands::Register({"expect-url", "expect-url URL [COUNT]", 1, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              long long n;
                              // COUNT may be left out, so the size is tested before args[1] is
                              // touched.
                              if (l.args.size() == 2 && (!ParseInt(l.args[1], n) || n < 0))
                                return std::string("COUNT must be a whole number, 0 or more");
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              const auto& urls = engine::Application::openedUrls();
                              long long have = 0;
                              // The whole address must be equal, not just its start, and a page
                              // opened twice counts twice.
                              for (const auto& u : urls) have += u == l.args[0];
                              // Without COUNT, one opening or more is enough. With it the number
                              // must be exact: a page opened twice passes the plain form but fails
                              // with COUNT 1.
                              if (l.args.size() == 1) {
                                if (have > 0) return std::nullopt;
                                // The message lists the addresses that were opened, so a near miss
                                // in the script's URL shows up at once; an empty list reads
                                // "nothing".
                                return fmt::format("'{}' was not opened; opened: {}", l.args[0],
                                                   urls.empty() ? std::string("nothing") : fmt::format("{}", fmt::join(urls, ", ")));
                              }
                              long long want = 0;
                              ParseInt(l.args[1], want);
                              if (have != want)
                                return fmt::format("'{}' was opened {} times, expected {}", l.args[0], have, want);
                              return std::nullopt;
                            }});
}

}  // namespace app
