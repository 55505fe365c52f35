/*
 * Keeps the queue of input events and turns one batch per frame into the state that Input reads.
 * Step clears last frame's edges and finished touches, takes the front batch and hands it to a
 * Stepper, then eases the axes from the resulting key state. The Stepper applies events in order
 * but puts back those that would change a finger, button or key twice in the frame. CurrentInput
 * ties this to the engine by hooking Step to the frame start.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

using Kind = InputEvent::Kind;

// What an event changes; two transitions of one channel never land in the same frame.
using Channel = std::pair<int, int>;
// The first number separates fingers, buttons and keys, so finger 1 and button 1 do not block each
// other. Mouse moves share one channel of their own.
Channel ChannelOf(const InputEvent& e) {
  switch (e.kind) {
    case Kind::TouchBegin:
    case Kind::TouchMove:
    case Kind::TouchEnd:
    case Kind::TouchCancel: return {0, e.id};
    case Kind::MouseButton: return {1, e.id};
    case Kind::Key: return {2, e.id};
    case Kind::MouseMove: break;
  }
  return {3, 0};
}
constexpr Channel kButton0{1, 0};

bool IsTransition(const InputEvent& e) { return e.kind != Kind::TouchMove && e.kind != Kind::MouseMove; }

float MoveTowards(float v, float target, float step) {
  // Landing exactly on the target when it is within one step prevents overshoot and jitter around
  // it.
  if (std::fabs(target - v) <= step) return target;
  return v + (target > v ? step : -step);
}

// Keyboard axes ease in and out like the phone engine's defaults (sensitivity 3, gravity 3, snap).
float Ease(float value, float target, float dt) {
  constexpr float kRate = 3.0f;
  if (target != 0) {
    // A reversal starts from 0 instead of easing back through it: at 0.6 with target -1 and dt
    // 0.1, the value becomes 0 and then -0.3.
    if (value != 0 && (value > 0) != (target > 0)) value = 0;
    return MoveTowards(value, target, kRate * dt);
  }
  return MoveTowards(value, 0, kRate * dt);
}

// Applies one frame's batch and lives only for that frame: changed_ holds the channels that
// already had a transition, held_ those whose remaining events must wait.
class Stepper {
 public:
  explicit Stepper(InputState& s) : s_(s) {}

  void Run(std::vector<InputEvent> batch) {
    for (const InputEvent& e : batch) {
      Channel ch = ChannelOf(e);
      // Begin, move and end of one finger in a batch: begin and move apply, end waits. Begin, end,
      // begin takes three frames. Once a channel is held, even its moves wait, or they would
      // overtake the held event.
      if (held_.count(ch) || (IsTransition(e) && changed_.count(ch))) {
        held_.insert(ch);  // keeps the order of later events of this channel
        deferred_.push_back(e);
        continue;
      }
      Apply(e);
    }
    if (deferred_.empty()) return;
    if (s_.pending.empty()) s_.pending.emplace_back();
    auto& next = s_.pending.front();
    // Step has already removed the current batch, so front() is the next frame's. Deferred events
    // go before what is queued there because they arrived earlier.
    next.insert(next.begin(), deferred_.begin(), deferred_.end());
  }

 private:
  Touch* Find(int finger) {
    for (auto& t : s_.touches)
      if (t.fingerId == finger) return &t;
    return nullptr;
  }

  void SetButton(int b, bool down) {
    // Setting the state it already has is no transition: no Down or Up edge, and the channel stays
    // free.
    if (s_.buttons[b] == down) return;
    s_.buttons[b] = down;
    (down ? s_.buttonsDown : s_.buttonsUp)[b] = true;
    changed_.insert({1, b});
  }

  void MoveTouch(Touch& t, Vec2 pos) {
    // Deltas add up over several moves in a frame: from x 10 to 14 to 11 gives 1, not -3.
    t.deltaPosition = t.deltaPosition + (pos - t.position);
    t.position = pos;
    if (t.fingerId == s_.mouseFinger) s_.mouse = pos;
  }

  void ReleaseSimulatedMouse(const Touch& t) {
    if (t.fingerId != s_.mouseFinger) return;
    s_.mouseFinger = -1;
    // A mouse event may already have changed button 0 this frame; the release then waits a frame
    // like any second transition.
    if (changed_.count(kButton0)) deferred_.push_back({Kind::MouseButton, 0, t.position, false});
    else SetButton(0, false);
  }

  void Apply(const InputEvent& e) {
    switch (e.kind) {
      case Kind::TouchBegin: {
        if (Touch* t = Find(e.id)) {
          Log::Error("Input: finger {} began a touch while already down; taken as a move", e.id);
          MoveTouch(*t, e.pos);
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
          return;
        }
        s_.touches.push_back({e.id, TouchPhase::Began, e.pos, {}});
        changed_.insert(ChannelOf(e));
        // Only one finger drives the mouse at a time. A finger that begins in the frame where
        // button 0 was just released does not take over, then or later in its touch.
        if (s_.simulateMouse && s_.mouseFinger < 0 && !changed_.count(kButton0)) {
          s_.mouseFinger = e.id;
          s_.mouse = e.pos;
          SetButton(0, true);
        }
        return;
      }
      case Kind::TouchMove: {
        Touch* t = Find(e.id);
        if (!t) {
          Log::Error("Input: finger {} moved without a touch; ignored", e.id);
          return;
        }
        MoveTouch(*t, e.pos);
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        return;
      }
      case Kind::TouchEnd:
      case Kind::TouchCancel: {
        Touch* t = Find(e.id);
        if (!t) {
          Log::Error("Input: finger {} {} without a touch; ignored", e.id,
                     e.kind == Kind::TouchEnd ? "lifted" : "was cancelled");
          return;
        }
        // A lift brings a final position, which still counts in this frame's delta; a cancel
        // brings none.
        if (e.kind == Kind::TouchEnd) MoveTouch(*t, e.pos);
        t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
        changed_.insert(ChannelOf(e));
        ReleaseSimulatedMouse(*t);
        return;
      }
      case Kind::MouseMove: s_.mouse = e.pos; return;
      case Kind::MouseButton: SetButton(e.id, e.down); return;
      case Kind::Key: {
        if (s_.keys[e.id] == e.down) return;
        s_.keys[e.id] = e.down;
        (e.down ? s_.keysDown : s_.keysUp)[e.id] = true;
        changed_.insert(ChannelOf(e));
        return;
      }
    }
  }

  InputState& s_;
  std::set<Channel> changed_, held_;
  std::vector<InputEvent> deferred_;
};

}  // namespace

void InputState::Queue(const InputEvent& e, size_t framesAhead) {
  while (pending.size() <= framesAhead) pending.emplace_back();
  pending[framesAhead].push_back(e);
}

int InputState::FreeFinger() const {
  // Fingers named in waiting events count as used too, even if their touch has not begun yet.
  std::set<int> used;
  for (const auto& t : touches) used.insert(t.fingerId);
  for (const auto& batch : pending)
    for (const auto& e : batch)
      if (ChannelOf(e).first == 0) used.insert(e.id);
  int f = 0;
  while (used.count(f)) ++f;
  return f;
}

void InputState::Step(float dt) {
  keysDown.fill(false);
  keysUp.fill(false);
  buttonsDown.fill(false);
  buttonsUp.fill(false);
  // Finished touches stayed visible for one frame. They must go before new events run, or a begin
  // with the same finger id would be taken as a move.
  std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  std::vector<InputEvent> batch;
  if (!pending.empty()) {
    // Taken off the queue before Run, which puts deferred events into the new front batch.
    batch = std::move(pending.front());
    pending.pop_front();
  }
  Stepper(*this).Run(std::move(batch));

  // Eased after the events, so a key pressed this frame already moves the axis.
  horizontal = Ease(horizontal, RawHorizontal(), dt);
  vertical = Ease(vertical, RawVertical(), dt);
}

float InputState::RawAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) const {
  auto k = [&](KeyCode c) { return keys[static_cast<int>(c)]; };
  // Two keys for one direction count once, and opposite directions cancel: Left and A give -1,
  // Left and D give 0.
  return (k(pos1) || k(pos2) ? 1.0f : 0.0f) - (k(neg1) || k(neg2) ? 1.0f : 0.0f);
}
float InputState::RawHorizontal() const { return RawAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D); }
float InputState::RawVertical() const { return RawAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W); }

InputState& CurrentInput() {
  Engine& engine = Engine::Current();
  InputState& s = engine.Module<InputState>();
  if (!s.installed) {
    // The flag lives in the engine's own state, so the step is hooked once for each engine and not
    // run twice a frame.
    s.installed = true;
    Engine* e = &engine;
    engine.AddHook(Hook::FrameBegin, [e] { e->Module<InputState>().Step(Time::unscaledDeltaTime()); });
  }
  return s;
}

}  // namespace engine
