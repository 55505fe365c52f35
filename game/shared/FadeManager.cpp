/*
 * Fades a black image in and out by tweening its alpha. ShowBlack prepares the image, FadeAlpha
 * runs the tween and HideImage switches the object off; if the image is unset, a fade ends at once
 * and its callbacks are not called. The tween callbacks hold Refs because the component or the
 * image may vanish midway.
 */
#include "game/shared/FadeManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Kestova {

const bool FadeManager::resetRegistered_ = (engine::RunStatics::Register([] { instance.Reset(); }), true);

void FadeManager::Reflect(engine::TypeBuilder<FadeManager>& t) { t.Field("imgFade", &FadeManager::imgFade); }

void FadeManager::Awake() {
  if (!instance) instance = this;
}

// Runs 0.3 s to black, a 0.3 s hold and 0.3 s back, so onDoneFadeOut comes about 0.9 s after the
// call.
void FadeManager::Fade(Action onDoneFadeIn, Action onDoneFadeOut) {
  if (!ShowBlack(0)) return;
  engine::Ref<FadeManager> self(this);
  FadeAlpha(1, 0.3f, [self, onDoneFadeIn, onDoneFadeOut] {
    if (onDoneFadeIn) onDoneFadeIn();
    // onDoneFadeIn may have destroyed this component, for example by changing the scene.
    if (!self) return;
    engine::Tweens::DelayedCall(0.3f, [self, onDoneFadeOut] {
      if (!self) return;
      self->FadeAlpha(0, 0.3f, [self, onDoneFadeOut] {
        if (onDoneFadeOut) onDoneFadeOut();
        if (self) self->HideImage();
      });
    }).SetTarget(self.get());
  });
}

void FadeManager::FadeIn(Action onDone) {
  if (!ShowBlack(0)) return;
  engine::Ref<FadeManager> self(this);
  FadeAlpha(1, 2.0f, [self, onDone] {
    // onDone runs while the image is still fully black.
    if (onDone) onDone();
    if (self) self->HideImage();
  });
}

void FadeManager::FadeOut(Action onDone) {
  if (!ShowBlack(1)) return;
  engine::Ref<FadeManager> self(this);
  FadeAlpha(0, 0.5f, [self, onDone] {
    // Hidden before onDone runs, so a fade started there keeps its image visible.
    if (self) self->HideImage();
    if (onDone) onDone();
  });
}

bool FadeManager::ShowBlack(float alpha) {
  if (!imgFade) {
    engine::Log::Error("FadeManager on '{}': imgFade is not set", gameObject().name);
    return false;
  }
  imgFade->color = engine::Color(0, 0, 0, alpha);
  imgFade->gameObject().SetActive(true);
  return true;
}

void FadeManager::FadeAlpha(float to, float duration, Action then) {
  engine::Ref<engine::Image> image = imgFade;
  engine::Tweens::To([image] { return image ? image->alpha() : 0.0f; },
                     [image](float a) {
                       if (image) image->SetAlpha(a);
                     },
                     to, duration)
      .SetUpdate(true)
      .SetTarget(image.get())
      .OnComplete(std::move(then));
}

void FadeManager::HideImage() {
  if (imgFade) imgFade->gameObject().SetActive(false);
}

}  // namespace Kestova
