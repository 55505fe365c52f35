#include "engine/services/AdNetwork.h"

#include <array>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Must match the number of AdKind values, since a kind's value is used directly as an array index.
constexpr int kKinds = 6;
struct Slot {
  AdScript script = AdScript::Ready;
  bool loaded = false;
  int loads = 0, shows = 0;
};
struct AdNetworkState {
  std::array<std::array<Slot, kKinds>, 2> slots;
  bool autoClose = true;
  float rewardedLength = 5.0f;
  // Rewarded slots start with Earn in both networks; the other kinds keep Ready.
  AdNetworkState() {
    for (auto& net : slots) net[static_cast<int>(AdKind::Rewarded)].script = AdScript::Earn;
  }
};
AdNetworkState& State() { return Engine::Current().Module<AdNetworkState>(); }
Slot& SlotOf(AdNetworkId n, AdKind k) { return State().slots[static_cast<int>(n)][static_cast<int>(k)]; }
}  // namespace

std::string AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "Banner";
    case AdKind::MREC: return "MREC";
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Rewarded: return "Rewarded";
    case AdKind::AppOpen: return "AppOpen";
    case AdKind::Native: return "Native";
  }
  return "Ad";
}

void AdNetwork::Set(AdNetworkId n, AdKind k, AdScript script) {
  Slot& s = SlotOf(n, k);
  s.script = script;
  s.loaded = script != AdScript::None;
}
AdScript AdNetwork::Get(AdNetworkId n, AdKind k) { return SlotOf(n, k).script; }
bool AdNetwork::Fills(AdNetworkId n, AdKind k) {
  AdScript s = SlotOf(n, k).script;
  return s != AdScript::None && s != AdScript::Empty;
}
void AdNetwork::SetAutoClose(bool autoClose) { State().autoClose = autoClose; }
bool AdNetwork::autoClose() { return State().autoClose; }
void AdNetwork::SetRewardedLength(float seconds) { State().rewardedLength = seconds; }
float AdNetwork::rewardedLength() { return State().rewardedLength; }
bool AdNetwork::Loaded(AdNetworkId n, AdKind k) { return SlotOf(n, k).loaded; }
void AdNetwork::SetLoaded(AdNetworkId n, AdKind k, bool loaded) { SlotOf(n, k).loaded = loaded; }
int AdNetwork::loads(AdNetworkId n, AdKind k) { return SlotOf(n, k).loads; }
int AdNetwork::shows(AdNetworkId n, AdKind k) { return SlotOf(n, k).shows; }
void AdNetwork::CountLoad(AdNetworkId n, AdKind k) { ++SlotOf(n, k).loads; }
void AdNetwork::CountShow(AdNetworkId n, AdKind k) { ++SlotOf(n, k).shows; }

}  // namespace engine
