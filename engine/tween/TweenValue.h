// The value tween shared by the factories: reads a start value through a getter when the tween
// starts and writes start + (end - start) * progress through a setter.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::tween_detail {

inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Mix(Color a, Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
inline float Add(float a, float b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }

// relative: `to` is an offset from the start value.
template <typename V>
std::shared_ptr<Tween> MakeValueTween(std::function<V()> get, std::function<void(V)> set, V to, float duration,
                                      bool relative = false) {
  struct Span {
    V start{}, end{};
  };
  auto span = std::make_shared<Span>();
  span->end = to;
  auto capture = [get = std::move(get), span, to, relative] {
    if (get) span->start = get();
    if constexpr (requires(V a) { Add(a, a); })
      if (relative) span->end = Add(span->start, to);
  };
  auto apply = [set = std::move(set), span](float at, int step) {
    if (!set) return;
    // Exact end values: an Incremental step lands on start + k * (end - start) without drift.
    if (at == 1 && step == 0) set(span->end);
    else set(Mix(span->start, span->end, static_cast<float>(step) + at));
  };
  return std::make_shared<Tween>(duration, std::move(capture), std::move(apply));
}

}  // namespace engine::tween_detail
