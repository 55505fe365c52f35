#include "game/services/FPSDisplay.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void FPSDisplay::Start() {
  engine::Application::SetTargetFrameRate(60);
  Build();
}

void FPSDisplay::Build() {
  if (canvas_) return;
  engine::Engine& e = engine::Engine::Current();
  engine::GameObject* root = e.CreateGameObject("FPSDisplay", &gameObject().transform());
  root->layer = 5;
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 32000;  // above the ads' own panels
  root->AddComponent<engine::RectTransform>();
  engine::GameObject* o = e.CreateGameObject("Label", &root->transform());
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = r->anchorMax = r->pivot = {0, 1};
  auto* text = o->AddComponent<engine::Text>();
  text->alignment = engine::TextAnchor::UpperLeft;
  text->color = engine::Color(1, 0, 0, 1);
  text->raycastTarget = false;
  canvas_ = root;
  label_ = text;
  Layout();
  root->SetActive(enabled());
}

void FPSDisplay::Layout() {
  int w = engine::Screen::width(), h = engine::Screen::height();
  if (canvas_) {
    // One canvas unit a pixel.
    if (auto* c = canvas_->GetComponent<engine::Canvas>()) {
      c->referenceResolution = {static_cast<float>(w), static_cast<float>(h)};
      c->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
    }
  }
  if (!label_) return;
  label_->fontSize = h * 4 / 100;
  label_->text = Text();
  if (auto* r = label_->gameObject().GetComponent<engine::RectTransform>()) {
    r->anchoredPosition = {0, -static_cast<float>(h - 100)};
    r->sizeDelta = {static_cast<float>(w), static_cast<float>(h * 2 / 100)};
  }
}

void FPSDisplay::Update() {
  // Frame time on the wall clock: a paused game (time scale 0) still draws its frames.
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  Layout();
}

void FPSDisplay::OnEnable() {
  if (canvas_) canvas_->SetActive(true);
}

void FPSDisplay::OnDisable() {
  if (canvas_) canvas_->SetActive(false);
}

void FPSDisplay::OnDestroy() {
  if (canvas_) engine::Destroy(canvas_.get());
}

std::string FPSDisplay::Text() const {
  float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  return fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, fps);
}
