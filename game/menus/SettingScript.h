// The older settings box: the control scheme (arrow buttons or steering wheel), the sound switch
// "SOUND", its own music switch "MUSIC" over the scene's "Music" source, and the store-page link.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
class AudioSource;
}  // namespace engine

class SettingScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> box;     // slides in with its TweenPosition
  engine::Ref<engine::GameObject> bluebg;  // shown while the box is open
  engine::Ref<engine::AudioSource> myaudio;  // the source of the object "Music", found at creation
  engine::Ref<engine::GameObject> Steer;
  engine::Ref<engine::GameObject> arrowButton;
  engine::Ref<engine::GameObject> Soundon_off;
  engine::Ref<engine::GameObject> musicon_off;

  static void Reflect(engine::TypeBuilder<SettingScript>& t);

  void Awake() override;
  void Start() override;

  void Setting();
  void Back();
  void SoundControl();
  void music();
  void ArrowSelection();
  void SteeringSelection();
  void Share();

 private:
  void SetMusicSource(bool on);
};
