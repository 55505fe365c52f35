/*
 * Reads the stored car index and clamps it to the caller's list, logging only when the value had
 * to change.
 */
#include "game/menus/StoredCarId.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

int StoredCarId(int count, std::string_view reader) {
  const int stored = engine::Prefs::GetInt("CarID", 0);
  // Keeps the clamp's bounds ordered when count is 0.
  const int last = std::max(count - 1, 0);
  const int id = std::clamp(stored, 0, last);
  if (id != stored)
    engine::Log::Error("{}: stored \"CarID\" {} is outside the cars 0..{}; using car {}", reader, stored, last, id);
  return id;
}
