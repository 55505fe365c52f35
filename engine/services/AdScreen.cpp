#include "engine/services/AdScreen.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Counts a rewarded video's length down on its panel.
class AdScreenView : public Component {
 public:
  // Assigned near the end of Build, once the label exists; Update does nothing until then.
  Ref<Text> countdown;
  float shownAt = 0, length = 0;
  bool counting = false;
  void Update() override {
    if (!counting || !countdown) return;
    float left = length - (Time::realtimeSinceStartup() - shownAt);
    // Rounding up keeps a started second on show: with a length of 30 s and 25.8 s gone, 4.2 s are
    // left and the text says 5 s. A zero is not displayed, because the wording changes as soon as
    // nothing is left.
    countdown->text = left > 0 ? fmt::format("Reward in {:.0f} s", std::ceil(left)) : "Reward earned: close to collect";
  }
};

struct AdScreenState {
  Ref<GameObject> root, banner, bottomBanner, mrec, full;
  Ref<Text> bannerLabel, bottomBannerLabel, mrecLabel, fullLabel, countdown;
  Ref<AdScreenView> view;
  // Doubles as the flag that a full-screen ad is up, so ShowFullScreen needs a non-empty function
  // for FullScreenShown to report true.
  std::function<void(float)> onClose;
  float shownAt = 0;
};
AdScreenState& State() { return Engine::Current().Module<AdScreenState>(); }

GameObject* UiObject(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                     Vec2 pos, Vec2 size) {
  GameObject* o = Engine::Current().CreateGameObject(name, &parent->transform());
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return o;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 pos, Vec2 box,
            Color color = Color(1, 1, 1, 1)) {
  GameObject* o = UiObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  // The X label fills its whole close button, so a label that caught pointer rays would take the
  // press meant for the button beneath it.
  t->raycastTarget = false;
  return t;
}

// A close control in the top-right corner of parent.
void CloseButton(GameObject* parent, float size, std::function<void()> onPress) {
  GameObject* o = UiObject("Close", parent, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {size, size});
  o->AddComponent<Image>()->color = Color(0.85f, 0.2f, 0.2f, 1);
  o->AddComponent<Button>()->onClick.AddListener(std::move(onPress));
  // The X is sized at 60% of the button's side, cut to a whole number: a 48 unit button gets font
  // size 28.
  Label(o, "Label", "X", static_cast<int>(size * 0.6f), {0, 0}, {size, size});
}

void Build() {
  AdScreenState& s = State();
  if (s.root) return;
  Engine& e = Engine::Current();
  GameObject* root = e.CreateGameObject("AdScreen");
  root->layer = 5;
  root->AddComponent<Canvas>()->sortingOrder = 30000;
  root->AddComponent<RectTransform>();
  s.view = root->AddComponent<AdScreenView>();
  e.DontDestroyOnLoad(root);
  s.root = root;

  // A phone banner's shape (320 x 50) at the canvas's scale, over the middle of the top edge.
  GameObject* banner = UiObject("Banner", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {640, 100});
  banner->AddComponent<Image>()->color = Color(0.5f, 0.5f, 0.5f, 1);
  s.bannerLabel = Label(banner, "Label", "", 28, {-20, 0}, {580, 96});
  CloseButton(banner, 48, [] { AdScreen::HideView(AdKind::Banner); });
  banner->SetActive(false);
  s.banner = banner;

  GameObject* bottom = UiObject("BottomBanner", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
  bottom->AddComponent<Image>()->color = Color(0.45f, 0.45f, 0.5f, 1);
  s.bottomBannerLabel = Label(bottom, "Label", "", 28, {0, 0}, {1200, 96});
  bottom->SetActive(false);
  s.bottomBanner = bottom;

  GameObject* mrec = UiObject("MREC", root, {0, 0}, {0, 0}, {0, 0}, {20, 20}, {600, 500});
  mrec->AddComponent<Image>()->color = Color(0.35f, 0.4f, 0.5f, 1);
  s.mrecLabel = Label(mrec, "Label", "", 40, {0, 0}, {560, 460});
  CloseButton(mrec, 70, [] { AdScreen::HideView(AdKind::MREC); });
  mrec->SetActive(false);
  s.mrec = mrec;

  GameObject* full = UiObject("FullScreen", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  full->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.14f, 0.96f);
  s.fullLabel = Label(full, "Label", "", 64, {0, 80}, {1600, 400});
  s.countdown = Label(full, "Countdown", "", 44, {0, -200}, {1200, 100}, Color(1, 0.85f, 0.3f, 1));
  s.view->countdown = s.countdown.get();
  CloseButton(full, 140, [] { AdScreen::CloseFullScreen(); });
  full->SetActive(false);
  s.full = full;
}

}  // namespace

GameObject* AdScreen::Root() {
  Build();
  return State().root.get();
}

// Kinds other than MREC go to the banner panel, here and in HideView and ViewShown.
void AdScreen::ShowView(AdKind kind, const std::string& label) {
  Build();
  AdScreenState& s = State();
  bool mrec = kind == AdKind::MREC;
  GameObject* view = mrec ? s.mrec.get() : s.banner.get();
  Text* text = mrec ? s.mrecLabel.get() : s.bannerLabel.get();
  if (text) text->text = label;
  if (view) view->SetActive(true);
}

void AdScreen::HideView(AdKind kind) {
  AdScreenState& s = State();
  GameObject* view = kind == AdKind::MREC ? s.mrec.get() : s.banner.get();
  if (view) view->SetActive(false);
}

bool AdScreen::ViewShown(AdKind kind) {
  AdScreenState& s = State();
  GameObject* view = kind == AdKind::MREC ? s.mrec.get() : s.banner.get();
  return view && view->activeSelf();
}

void AdScreen::ShowBottomBanner(const std::string& label) {
  Build();
  AdScreenState& s = State();
  if (s.bottomBannerLabel) s.bottomBannerLabel->text = label;
  if (s.bottomBanner) s.bottomBanner->SetActive(true);
}

void AdScreen::HideBottomBanner() {
  if (GameObject* view = State().bottomBanner.get()) view->SetActive(false);
}

bool AdScreen::BottomBannerShown() {
  GameObject* view = State().bottomBanner.get();
  return view && view->activeSelf();
}

void AdScreen::ShowFullScreen(AdKind kind, const std::string& label, std::function<void(float)> onClose) {
  Build();
  AdScreenState& s = State();
  // A panel still up belongs to an ad that is over now.
  if (s.onClose) CloseFullScreen();
  // Stored only after the previous ad has ended: CloseFullScreen clears onClose and measures with
  // the old shownAt, so setting either one earlier would lose this callback or give the old ad a
  // wrong duration.
  s.onClose = std::move(onClose);
  s.shownAt = Time::realtimeSinceStartup();
  if (s.fullLabel) s.fullLabel->text = label;
  if (s.view) {
    s.view->counting = kind == AdKind::Rewarded;
    s.view->shownAt = s.shownAt;
    s.view->length = AdNetwork::rewardedLength();
  }
  // Without this, an interstitial that follows a rewarded video would still display the old reward
  // text, since Update leaves the label alone when not counting.
  if (s.countdown) s.countdown->text = "";
  if (s.full) s.full->SetActive(true);
}

bool AdScreen::FullScreenShown() { return static_cast<bool>(State().onClose); }

void AdScreen::CloseFullScreen() {
  AdScreenState& s = State();
  if (s.full) s.full->SetActive(false);
  if (s.view) s.view->counting = false;
  // Taken out of the state before it runs, so the callback can open another ad without that call
  // finding the old one still pending. A second close finds no callback and just hides the panel
  // again.
  auto onClose = std::move(s.onClose);
  s.onClose = nullptr;
  if (onClose) onClose(Time::realtimeSinceStartup() - s.shownAt);
}

}  // namespace engine
