#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

// Never destroyed: static destructors elsewhere in the game may still read settings during exit.
PrefsStore& BuiltIn() {
  static PrefsStore* store = new PrefsStore;
  return *store;
}

PrefsStore*& Chosen() {
  static PrefsStore* store = nullptr;
  return store;
}

}  // namespace

void Prefs::Use(PrefsStore* store) { Chosen() = store; }

PrefsStore& Prefs::Current() {
  PrefsStore* store = Chosen();
  return store ? *store : BuiltIn();
}

}  // namespace engine
