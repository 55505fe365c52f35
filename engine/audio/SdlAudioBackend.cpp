#include "engine/audio/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints when a machine has no sound card; the one warning below says it.
// SDL loads ALSA itself, so its error handler is set through the same library, if it is there.
void SilenceAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  // The handle is static and not closed, so the library stays loaded with the handler set in it.
  static void* lib = dlopen("libasound.so.2", RTLD_LAZY);
  if (!lib) return;
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(&QuietAlsa);
}

}  // namespace

std::shared_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no sound device ({}); the game runs silent", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);  // a missing decoder only loses those files
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning("Audio: no sound device ({}); the game runs silent", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  // The constructor is private, so make_shared could not reach it.
  std::shared_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  b->channels_.resize(kChannels);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Channels fall silent first, then the chunks are freed, and only then does the mixer that
  // loaded them close.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Chunk(const AudioClip& clip) {
  if (clip.file().empty()) return nullptr;
  std::string key = clip.file().string();
  auto it = chunks_.find(key);
  if (it != chunks_.end()) return it->second;
  // Read here rather than by the mixer, which would wait on a pipe and read a device for ever.
  Mix_Chunk* c = nullptr;
  FileBytes read = ReadFileCapped(clip.file(), kMaxSongFileBytes);
  if (!read) {
    Log::Warning("Audio: cannot play {}", read.error);
  } else {
    // The chunk holds its own decoded samples: the bytes may go once it is made.
    SDL_RWops* rw = SDL_RWFromConstMem(read.bytes->data(), static_cast<int>(read.bytes->size()));
    c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!c) Log::Warning("Audio: cannot play {}: {}", key, Mix_GetError());
  }
  chunks_.emplace(key, c);
  return c;
}

bool SdlAudioBackend::Owns(int ch, const AudioSource& s) const {
  // A sound that ends by itself leaves its owner record behind. Without the mixer check a finished
  // sound would still count as the source's.
  return channels_[ch].owner.get() == &s && (Mix_Playing(ch) || Mix_Paused(ch));
}

void SdlAudioBackend::Apply(int ch) {
  Channel& c = channels_[ch];
  AudioSource* s = c.owner.get();
  if (!s) {
    // The source is gone while its sound still ran: nothing may play for it any more.
    if (Mix_Playing(ch)) Mix_HaltChannel(ch);
    return;
  }
  // Volume 0.5 at scale 1 with the listener at 0.5 gives 0.25, which is mixer volume 32 of 128. A
  // volume that is not finite counts as 1. The scale may exceed 1, so the product is clamped once
  // more below.
  float v = s->mute ? 0.0f : Clamp01(std::isfinite(s->volume) ? s->volume : 1.0f) * c.scale * listenerVolume_;
  Mix_Volume(ch, static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)));
  // The source's own pause holds the channel even when it ignores the listener's.
  bool hold = s->isPaused() || (listenerPaused_ && !s->ignoreListenerPause);
  if (hold && !Mix_Paused(ch)) Mix_Pause(ch);
  else if (!hold && Mix_Paused(ch)) Mix_Resume(ch);
}

void SdlAudioBackend::Start(AudioSource& source, const AudioClip& clip, bool loop, float scale, bool isClip) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  // Chosen halted, so the volume is set before a sample is heard.
  int ch = -1;
  for (int i = 0; i < kChannels && ch < 0; ++i)
    if (!Mix_Playing(i) && !Mix_Paused(i)) ch = i;
  if (ch < 0) return;  // every channel busy: this sound is dropped, as a phone's voice limit would
  // The record is written before playback because Apply reads owner and scale from it.
  channels_[ch] = {Ref<AudioSource>(&source), isClip, scale};
  Mix_Volume(ch, 0);
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    channels_[ch] = {};
    return;
  }
  Apply(ch);
}

void SdlAudioBackend::OnPlay(AudioSource& source) {
  // Only the clip's earlier channel is halted, so replaying restarts the clip while its one-shots
  // go on. The halted channel is idle again for Start.
  for (int i = 0; i < kChannels; ++i)
    if (Owns(i, source) && channels_[i].clip) Mix_HaltChannel(i);
  if (source.clip) Start(source, *source.clip, source.loop, 1, true);
}

void SdlAudioBackend::OnStop(AudioSource& source) {
  for (int i = 0; i < kChannels; ++i)
    if (Owns(i, source)) {
      Mix_HaltChannel(i);
      channels_[i] = {};
    }
}

void SdlAudioBackend::OnPause(AudioSource& source, bool) {
  // The flag passed in is not read. Apply asks the source itself, so the source has to change its
  // state before it notifies.
  for (int i = 0; i < kChannels; ++i)
    if (Owns(i, source)) Apply(i);
}

void SdlAudioBackend::OnPlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
  Start(source, clip, false, volumeScale, false);
}

void SdlAudioBackend::OnSourceChanged(AudioSource& source) { OnPause(source, source.isPaused()); }

void SdlAudioBackend::OnListenerChanged(float volume, bool paused) {
  listenerVolume_ = Clamp01(volume);
  listenerPaused_ = paused;
  // Channels whose source has gone are halted on this walk too, since Apply finds no owner for
  // them.
  for (int i = 0; i < kChannels; ++i)
    if (Mix_Playing(i) || Mix_Paused(i)) Apply(i);
}

int SdlAudioBackend::soundingChannels(const AudioSource& source) const {
  int n = 0;
  for (int i = 0; i < kChannels; ++i)
    if (channels_[i].owner.get() == &source && Mix_Playing(i) && !Mix_Paused(i)) ++n;
  return n;
}

int SdlAudioBackend::busyChannels() const { return Mix_Playing(-1); }

int SdlAudioBackend::clipVolume(const AudioSource& source) const {
  // A volume of -1 asks the mixer for the present value without changing it.
  for (int i = 0; i < kChannels; ++i)
    if (Owns(i, source) && channels_[i].clip) return Mix_Volume(i, -1);
  return -1;
}

}  // namespace engine
