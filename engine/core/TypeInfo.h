// Run-time description of a component type: its name, execution priority, which callbacks it
// overrides, and the fields and handlers the scene files and buttons reach by name.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
struct FieldContext;

// The constant argument a button or event passes to a handler.
enum class ArgKind { None, Int, Float, String, Bool, Object };
using Arg = std::variant<std::monostate, int, float, std::string, bool, Ref<Object>>;
ArgKind KindOf(const Arg& a);
const char* ArgKindName(ArgKind k);

// Maps objects of a cloned hierarchy to their copies; anything outside maps to itself.
using Remapper = std::function<Object*(Object*)>;

// Metadata on a field for tools that show or edit components (ranges, separators, buttons): the
// game derives its own kinds; loading and play never read it.
struct FieldAttribute {
  virtual ~FieldAttribute() = default;
};

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, FieldContext&)> read;
  std::function<void(Component&, const Remapper&)> remap;  // may be empty
  std::vector<std::shared_ptr<const FieldAttribute>> attributes;

  // The first attribute of kind A, null without one.
  template <typename A>
  const A* Attribute() const {
    for (const auto& a : attributes)
      if (auto* found = dynamic_cast<const A*>(a.get())) return found;
    return nullptr;
  }
};

struct HandlerInfo {
  std::string name;
  ArgKind kind = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  int priority = 0;
  bool hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;
  std::function<Component*()> create;
  std::function<Component*(const Component&)> clone;  // empty when the type cannot be copied
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;

  const FieldInfo* FindField(std::string_view n) const;
  const HandlerInfo* FindHandler(std::string_view n) const;
};

// Components declare `static constexpr int kExecutionOrder = N;` to run earlier (negative) or later.
template <typename T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) return T::kExecutionOrder;
  else return 0;
}

class TypeRegistry {
 public:
  // The info of T, created on first use; fields and handlers are added when T is registered.
  template <typename T>
  static TypeInfo& Of();
  static const TypeInfo* Find(std::string_view name);
  static void AddName(TypeInfo& info, std::string_view name);
  static std::vector<const TypeInfo*> All();

 private:
  static std::unordered_map<std::string, TypeInfo*>& ByName();
};

}  // namespace engine
