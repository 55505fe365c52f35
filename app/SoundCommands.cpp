// Script commands that check what the game's audio sources play.
#include <fmt/format.h>

#include "app/Commands.h"
#include "app/Script.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"

namespace app {

void RegisterSoundCommands() {
  ScriptCommands::Register(
      {"expect-playing", "expect-playing CLIP [true|false]", 1, 2,
       [](const ScriptLine& l) -> CommandResult {
         if (l.args.size() > 1 && l.args[1] != "true" && l.args[1] != "false") return "the state must be true or false";
         return std::nullopt;
       },
       [](ScriptHost&, const ScriptLine& l) -> CommandResult {
         const bool want = l.args.size() < 2 || l.args[1] == "true";
         // Heard: a source that is on, plays the clip, and is neither muted nor at volume 0; with a
         // sound device, also one that the mixer decoded and sounds on one of its channels.
         const auto* mixer = dynamic_cast<const engine::SdlAudioBackend*>(engine::Audio::backend());
         int heard = 0;
         for (engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>()) {
           if (s->clip && s->clip->name() == l.args[0] && s->isActiveAndEnabled() && s->isPlaying() && !s->mute &&
               s->volume > 0 && (!mixer || mixer->soundingChannels(*s) > 0))
             ++heard;
         }
         if ((heard > 0) != want)
           return want ? fmt::format("no audio source plays '{}' to be heard", l.args[0])
                       : fmt::format("{} audio source(s) play '{}'", heard, l.args[0]);
         return std::nullopt;
       }});
}

}  // namespace app
