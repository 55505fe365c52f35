// A screen's step after an ad: the screen asks the facade for an interstitial or a rewarded video and
// goes on in its callback, which may come frames later, so the step runs only while its component
// still exists. Without a facade an interstitial's step runs at once and a rewarded one never does,
// each with one error naming the component.
#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/services/BridgeController.h"

template <typename T>
void AfterInterstitial(T& owner, std::string_view placement, std::function<void(T&)> step) {
  engine::Ref<T> self(&owner);
  auto closed = engine::MakeCallback([self, fn = std::move(step)] {
    if (T* o = self.get()) fn(*o);
  });
  if (auto* facade = Orbelt::Bridge::BridgeController::instance.get()) {
    facade->ShowInterstitial(placement, closed, nullptr, false);
    return;
  }
  engine::Log::Error("{}: no BridgeController for the interstitial \"{}\"; going on without it", owner.typeInfo().name,
                     placement);
  engine::InvokeCallback(closed);
}

template <typename T>
void AfterRewarded(T& owner, std::string_view placement, std::function<void(T&)> step) {
  engine::Ref<T> self(&owner);
  auto rewarded = engine::MakeCallback([self, fn = std::move(step)] {
    if (T* o = self.get()) fn(*o);
  });
  if (auto* facade = Orbelt::Bridge::BridgeController::instance.get()) {
    facade->ShowRewarded(placement, rewarded, nullptr);
    return;
  }
  engine::Log::Error("{}: no BridgeController for the rewarded video \"{}\"", owner.typeInfo().name, placement);
}
