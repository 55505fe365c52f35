// Scene-file form of a mode tile row: {"mode": 0..3, "highlightBG": {"ref": id}, "onClickAction": [calls]}.
#include <fmt/format.h>

#include "game/menus/MainMenu.h"

namespace engine {

// Fills the row key by key. Keys that are absent leave their member as it was, and a failure can
// leave the row partly filled.
bool FieldCodec<MainMenu::ModeButtonMapping>::Read(const nlohmann::json& j, MainMenu::ModeButtonMapping& v,
                                                   FieldContext& ctx) {
  if (!j.is_object())
    return ctx.Fail("expected {\"mode\", \"highlightBG\", \"onClickAction\"}, got " + std::string(j.type_name()));
  std::string base = ctx.field;
  for (auto& [key, value] : j.items()) {
    // The path grows by the current key, so an error inside "modes" is reported as "modes.mode".
    ctx.field = fmt::format("{}.{}", base, key);
    bool ok = true;
    if (key == "mode") {
      ok = FieldCodec<MainMenu::GameMode>::Read(value, v.mode, ctx);
      // An enum can hold a number outside its named values, so the range is tested after reading:
      // 3 passes, 4 fails.
      if (ok && (static_cast<int>(v.mode) < 0 || static_cast<int>(v.mode) > 3))
        ok = ctx.Fail(fmt::format("a mode is 0 (Career) to 3 (Dino), got {}", static_cast<int>(v.mode)));
    } else if (key == "highlightBG") {
      ok = FieldCodec<Ref<GameObject>>::Read(value, v.highlightBG, ctx);
    } else if (key == "onClickAction") {
      ok = FieldCodec<SceneEvent>::Read(value, v.onClickAction, ctx);
    } else {
      ok = ctx.Fail("unknown mode tile field \"" + key + "\"");
    }
    if (!ok) return false;
  }
  // The caller's path is restored for the next field.
  ctx.field = base;
  return true;
}

// The mode is a plain number, so only the members that can refer to scene objects are remapped.
void FieldCodec<MainMenu::ModeButtonMapping>::Remap(MainMenu::ModeButtonMapping& v, const Remapper& r) {
  FieldCodec<Ref<GameObject>>::Remap(v.highlightBG, r);
  FieldCodec<SceneEvent>::Remap(v.onClickAction, r);
}

}  // namespace engine
