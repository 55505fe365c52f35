// A video player playing an address or a file. No video decoder is part of this engine: playing is
// recorded (what plays, since when) and the panel it sits on is drawn as it is.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;

class VideoPlayer : public Component {
 public:
  std::string url;
  bool playOnAwake = false;

  static void Reflect(TypeBuilder<VideoPlayer>& t);
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  void OnDisable() override { playing_ = false; }

 private:
  bool playing_ = false;
};

}  // namespace engine
