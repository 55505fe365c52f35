#include "game/menus/OldScreenKit.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweener.h"
#include "game/services/BridgeController.h"
#include "game/services/ServiceConfig.h"

namespace oldscreens {

namespace {
// Returns void, which lets callers log and leave in one return statement.
void Missing(std::string_view who, std::string_view field, std::string_view what = "is not set") {
  engine::Log::Error("{}: {} {}", who, field, what);
}
}  // namespace

std::string Who(const char* type, const engine::GameObject& o) { return fmt::format("{} on '{}'", type, o.name); }

void Show(const engine::Ref<engine::GameObject>& o, bool on, std::string_view who, std::string_view field) {
  if (!o) return Missing(who, field);
  o->SetActive(on);
}

void Slide(const engine::Ref<engine::GameObject>& o, bool forward, std::string_view who, std::string_view field) {
  if (!o) return Missing(who, field);
  auto* tween = o->GetComponent<engine::TweenPosition>();
  if (!tween) return Missing(who, field, "has no TweenPosition");
  // Only the forward direction plays; the other way jumps to the start without a slide back.
  if (forward)
    tween->PlayForward();
  else
    tween->ResetToBeginning();
}

void SetSprite(const engine::Ref<engine::GameObject>& o, const char* sprite, std::string_view who,
               std::string_view field) {
  if (!o) return Missing(who, field);
  auto* image = o->GetComponent<engine::Image>();
  if (!image) return Missing(who, field, "has no Image");
  image->SetSprite(sprite);
}

bool PageRefused(const std::string& url, std::string_view link) {
  std::string why;
  if (url.empty() || ServiceConfig::CanOpen(url, why)) return false;
  engine::Log::Error("the link \"{}\" is not opened: \"{}\": {} (assets/config/services.json)", link, url, why);
  return true;
}

void OpenPage(const std::string& url, std::string_view link) {
  if (url.empty()) {
    engine::Log::Error("no address is configured for the link \"{}\" (assets/config/services.json)", link);
    return;
  }
  if (PageRefused(url, link)) return;
  if (auto* facade = Orbelt::Bridge::BridgeController::instance.get()) facade->ShouldSkipAppOpenAd = true;
  engine::Application::OpenURL(url);
}

// The name is passed along too, so an empty address can be reported by link.
void OpenLink(const std::string& name) { OpenPage(ServiceConfig::link(name), name); }

}  // namespace oldscreens
