// Script commands about what the HUD's controls did: whether a sound source is playing.
#include <fmt/format.h>

#include "app/Commands.h"
#include "app/Script.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace app {

void RegisterHudCommands() {
  ScriptCommands::Register({"expect-playing", "expect-playing OBJECT-PATH [true|false]", 1, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              // The second argument is optional, so the count is tested before
                              // args[1] is read. Only the two exact words pass: "True" or "1" is
                              // turned down.
                              if (l.args.size() > 1 && l.args[1] != "true" && l.args[1] != "false")
                                return std::string("expected true or false");
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              auto* source = g->GetComponent<engine::AudioSource>();
                              if (!source) return fmt::format("'{}' has no audio source", l.args[0]);
                              // Leaving the argument out means true, so "expect-playing Horn" and
                              // "expect-playing Horn true" ask the same thing.
                              const bool want = l.args.size() < 2 || l.args[1] == "true";
                              // The message gives the state that was found, which is the opposite
                              // of want: wanting true and failing prints "is not playing", wanting
                              // false and failing prints "is playing".
                              if (source->isPlaying() != want)
                                return fmt::format("'{}' is {}playing", l.args[0], want ? "not " : "");
                              return std::nullopt;
                            }});
}

}  // namespace app
