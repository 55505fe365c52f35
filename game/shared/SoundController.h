// The scene's one-shot UI sounds (clicks, back, checkpoint, engine start, level complete, horn) on
// its first audio source; silent while "VSound" is off or the listener is paused. Callers reach
// the latest started one as SoundController::Static.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
template <typename T>
class TypeBuilder;
}  // namespace engine

class SoundController : public engine::Component {
 public:
  inline static engine::Ref<SoundController> Static;

  engine::AudioClipPtr BtnSound;
  engine::AudioClipPtr BackSound;
  engine::AudioClipPtr EngineSound;
  engine::AudioClipPtr LevComptSound;
  engine::AudioClipPtr HornSound;
  engine::AudioClipPtr CheckPointSound;
  // Only the first one plays.
  std::vector<engine::Ref<engine::AudioSource>> audioSources;

  static void Reflect(engine::TypeBuilder<SoundController>& t);

  void Start() override;

  // These three cut the sound on the first source even when sounds are off.
  void PlayButtonClickSound();
  void playBackSound();
  void playOnCheckPointSound();
  void PlayStartEngineSound();
  void PlayLevlComptSound();
  void PlayHornSound();
  void PlayStarsSound();

  void swithAudioSources(const engine::AudioClipPtr& clip);

 private:
  engine::AudioSource* FirstSource();
  void CutAndPlay(const engine::AudioClipPtr& clip);
};
