/*
 * Reads animator states and transitions from scene JSON. Each Read walks the keys of an object,
 * passes every value to a type-checked reader and stops at the first failure; a field that is
 * absent keeps the value the struct already had. Once the keys are in, it checks what the animator
 * relies on: a name and a usable length, or a target and at least one condition.
 */
#include "engine/anim/Animator.h"

namespace engine {

namespace {
// The type is checked first because get throws on a mismatch, whereas ctx.Fail reports the key.
bool ReadString(const nlohmann::json& j, std::string& out, const std::string& key, FieldContext& ctx) {
  if (!j.is_string()) return ctx.Fail("expected a string for \"" + key + "\", got " + std::string(j.type_name()));
  out = j.get<std::string>();
  return true;
}
// The check also keeps out true and false, which get<float> would convert to 1 and 0.
bool ReadNumber(const nlohmann::json& j, float& out, const std::string& key, FieldContext& ctx) {
  if (!j.is_number()) return ctx.Fail("expected a number for \"" + key + "\", got " + std::string(j.type_name()));
  out = j.get<float>();
  return true;
}
bool ReadBool(const nlohmann::json& j, bool& out, const std::string& key, FieldContext& ctx) {
  if (!j.is_boolean()) return ctx.Fail("expected true or false for \"" + key + "\", got " + std::string(j.type_name()));
  out = j.get<bool>();
  return true;
}
}  // namespace

bool FieldCodec<AnimatorState>::Read(const nlohmann::json& j, AnimatorState& v, FieldContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected {\"name\", \"length\", \"speed\", \"loop\", \"pose\"}, got " + j.dump());
  for (auto& [key, value] : j.items()) {
    // An unknown key is an error, so a misspelt field is reported instead of silently leaving the
    // default.
    bool ok = key == "name"     ? ReadString(value, v.name, key, ctx)
              : key == "length" ? ReadNumber(value, v.length, key, ctx)
              : key == "speed"  ? ReadNumber(value, v.speed, key, ctx)
              : key == "loop"   ? ReadBool(value, v.loop, key, ctx)
              : key == "pose"   ? FieldCodec<Ref<GameObject>>::Read(value, v.pose, ctx)
                                : ctx.Fail("unknown animator state field \"" + key + "\"");
    if (!ok) return false;
  }
  if (v.name.empty()) return ctx.Fail("an animator state needs a name");
  // The negated comparison rejects NaN too, and the upper bound also stops infinity.
  if (!(v.length > 0) || v.length > 1e6f) return ctx.Fail("state '" + v.name + "' needs a length above 0");
  return true;
}

bool FieldCodec<AnimatorTransition>::Read(const nlohmann::json& j, AnimatorTransition& v, FieldContext& ctx) {
  if (!j.is_object())
    return ctx.Fail("expected {\"from\", \"to\", \"trigger\", \"bool\", \"value\", \"exitTime\", \"duration\"}, got " + j.dump());
  for (auto& [key, value] : j.items()) {
    bool ok = key == "from"       ? ReadString(value, v.from, key, ctx)
              : key == "to"       ? ReadString(value, v.to, key, ctx)
              : key == "trigger"  ? ReadString(value, v.trigger, key, ctx)
              : key == "bool"     ? ReadString(value, v.boolName, key, ctx)
              : key == "value"    ? ReadBool(value, v.boolValue, key, ctx)
              : key == "exitTime" ? ReadNumber(value, v.exitTime, key, ctx)
              : key == "duration" ? ReadNumber(value, v.duration, key, ctx)
                                  : ctx.Fail("unknown animator transition field \"" + key + "\"");
    if (!ok) return false;
  }
  if (v.to.empty()) return ctx.Fail("an animator transition needs a target state (\"to\")");
  // A negative exitTime, the default, means none was given; 0 does count as a condition. A "value"
  // without a "bool" does not.
  if (v.trigger.empty() && v.boolName.empty() && v.exitTime < 0)
    return ctx.Fail("the transition to '" + v.to + "' has no condition (trigger, bool or exitTime)");
  return true;
}

}  // namespace engine
