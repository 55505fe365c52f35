// A full-screen black image faded in and out on real time, with callbacks at the turning points.
// Either callback may be empty.
#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Image;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace Kestova {

class FadeManager : public engine::Component {
 public:
  using Action = std::function<void()>;

  // The first one created; never cleared while the run lasts.
  inline static engine::Ref<FadeManager> instance;

  engine::Ref<engine::Image> imgFade;

  static void Reflect(engine::TypeBuilder<FadeManager>& t);

  void Awake() override;

  // To black in 0.3 s, onDoneFadeIn, 0.3 s of black, back in 0.3 s, onDoneFadeOut.
  void Fade(Action onDoneFadeIn, Action onDoneFadeOut);
  // To black in 2 s, then onDone and the image is hidden at once.
  void FadeIn(Action onDone);
  // From black in 0.5 s, then the image is hidden and onDone runs.
  void FadeOut(Action onDone);

 private:
  static const bool resetRegistered_;
  // Black at this alpha, shown; false when there is no image to fade.
  bool ShowBlack(float alpha);
  void FadeAlpha(float to, float duration, Action then);
  void HideImage();
};

}  // namespace Kestova
