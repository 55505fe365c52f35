/*
 * Ties each concrete UI component class to the name it is registered under. The two tweeners
 * appear by their own names, while their base UiTweener is absent because its Apply is pure
 * virtual and it cannot be instantiated.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweener.h"

namespace engine {

void RegisterUiComponents() {
  RegisterComponent<Canvas>("Canvas");
  RegisterComponent<RectTransform>("RectTransform");
  RegisterComponent<Image>("Image");
  RegisterComponent<Text>("Text");
  RegisterComponent<Button>("Button");
  RegisterComponent<Slider>("Slider");
  RegisterComponent<Toggle>("Toggle");
  RegisterComponent<TweenPosition>("TweenPosition");
  RegisterComponent<TweenRotation>("TweenRotation");
}

}  // namespace engine
