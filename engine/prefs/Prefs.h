// Static entry point to the settings, so game code can write Prefs::GetInt("Tcoins", 500) without
// passing a store around. Calls go to the store chosen with Use(); until then (or after
// Use(nullptr)) they go to a built-in store that only lives in memory, so nothing crashes or saves
// before the real file is open.
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

class Prefs {
 public:
  // The store must outlive its use here; destroying it switches back to the built-in store.
  static void Use(PrefsStore* store);
  static PrefsStore& Current();

  static int GetInt(std::string_view key, int def = 0) { return Current().GetInt(key, def); }
  static float GetFloat(std::string_view key, float def = 0.f) { return Current().GetFloat(key, def); }
  static std::string GetString(std::string_view key, std::string_view def = {}) {
    return Current().GetString(key, def);
  }
  static bool HasKey(std::string_view key) { return Current().HasKey(key); }

  static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  static bool Save() { return Current().Commit(); }
};

}  // namespace engine
