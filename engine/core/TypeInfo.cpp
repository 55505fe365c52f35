/*
 * Looks up component types, and their fields and handlers, by name at run time. AddName enters a
 * TypeInfo in one shared table, which Find and All read, while the per-type lookups scan the
 * type's own vectors. The table holds plain pointers and owns nothing, so a registered info must
 * stay alive at its address.
 */
#include "engine/core/TypeInfo.h"

#include <algorithm>

namespace engine {

// Relies on ArgKind listing its values in the order of Arg's alternatives: a string has index 3,
// which is ArgKind::String.
ArgKind KindOf(const Arg& a) { return static_cast<ArgKind>(a.index()); }

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Bool: return "bool";
    case ArgKind::Object: return "object";
  }
  return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view n) const {
  for (const auto& h : handlers)
    if (h.name == n) return &h;
  return nullptr;
}

std::unordered_map<std::string, TypeInfo*>& TypeRegistry::ByName() {
  static std::unordered_map<std::string, TypeInfo*> m;
  return m;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = ByName().find(std::string(name));
  return it == ByName().end() ? nullptr : it->second;
}

void TypeRegistry::AddName(TypeInfo& info, std::string_view name) {
  info.name = std::string(name);
  ByName()[info.name] = &info;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> v;
  for (auto& [k, t] : ByName()) v.push_back(t);
  // Hash map order is unspecified; sorting by name makes the list repeatable.
  std::sort(v.begin(), v.end(), [](auto a, auto b) { return a->name < b->name; });
  return v;
}

}  // namespace engine
