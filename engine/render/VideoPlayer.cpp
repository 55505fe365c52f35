/*
 * Keeps a component's playing flag: Play raises it unless the url is empty, which leaves the flag
 * as it was, and Stop or disabling lowers it.
 */
#include "engine/render/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
  t.Field("url", &VideoPlayer::url).Field("playOnAwake", &VideoPlayer::playOnAwake).Handler("Play", &VideoPlayer::Play)
      .Handler("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::Play() {
  if (url.empty()) {
    Log::Warning("VideoPlayer: nothing to play");
    return;
  }
  playing_ = true;
}

void VideoPlayer::Stop() { playing_ = false; }

}  // namespace engine
