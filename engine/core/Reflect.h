// Registration of component types: fields that scene files set by name, and handlers that buttons,
// events and messages call by name. A component type declares
//   static void Reflect(TypeBuilder<MyType>& t) { t.Field("speed", &MyType::speed).Handler("Go", &MyType::Go); }
// and a subsystem registers it once with RegisterComponent<MyType>("MyType").
#pragma once
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Where a field value is being read, for error messages, and the deferred work of a file load.
struct FieldContext {
  std::string file, object, component, field;
  std::string error;
  // Resolves a {"ref": id, "path": "a/b"} spec after every object of the file exists.
  std::function<void(const nlohmann::json& spec, std::function<bool(Object*, std::string&)> assign)> deferRef;
  // Checks that run after every reference is resolved (handler names on targets).
  std::function<void(std::function<bool(std::string&)> check)> deferCheck;

  std::string Where() const;
  bool Fail(const std::string& message);
};

template <typename T, typename Enable = void>
struct FieldCodec;

// A short rendering of a value for error messages: never the whole of a large or deep value.
std::string Excerpt(const nlohmann::json& j);

// A whole number that T can hold exactly (false for fractions, text and values out of T's range).
template <typename T>
bool WholeNumberFits(const nlohmann::json& j, T& out) {
  static_assert(std::is_integral_v<T>);
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(u);
    return true;
  }
  if (!j.is_number_integer()) return false;
  const auto i = j.get<std::int64_t>();
  if constexpr (std::is_signed_v<T>) {
    if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
      return false;
  } else {
    if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
      return false;
  }
  out = static_cast<T>(i);
  return true;
}

// A number that T can hold without turning into infinity.
template <typename T>
bool NumberFits(const nlohmann::json& j, T& out) {
  static_assert(std::is_floating_point_v<T>);
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
  out = static_cast<T>(d);
  return true;
}


template <typename T>
concept HasRemap = requires(T& v, const Remapper& r) { FieldCodec<T>::Remap(v, r); };

template <typename T>
const char* TypeNameForMessages() {
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) return "GameObject";
  else return TypeRegistry::Of<T>().name.c_str();
}

template <>
struct FieldCodec<bool> {
  static bool Read(const nlohmann::json& j, bool& v, FieldContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false, got " + std::string(j.type_name()));
    v = j.get<bool>();
    return true;
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const nlohmann::json& j, T& v, FieldContext& ctx) {
    if (!j.is_number_integer()) return ctx.Fail("expected a whole number, got " + std::string(j.type_name()));
    if (!WholeNumberFits(j, v))
      return ctx.Fail(fmt::format("{} is out of range ({} to {})", Excerpt(j), +std::numeric_limits<T>::min(),
                                  +std::numeric_limits<T>::max()));
    return true;
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const nlohmann::json& j, T& v, FieldContext& ctx) {
    if (!j.is_number_integer()) return ctx.Fail("expected a whole number, got " + std::string(j.type_name()));
    std::underlying_type_t<T> raw{};
    if (!WholeNumberFits(j, raw)) return ctx.Fail(Excerpt(j) + " is out of range");
    v = static_cast<T>(raw);
    return true;
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const nlohmann::json& j, T& v, FieldContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number, got " + std::string(j.type_name()));
    if (!NumberFits(j, v)) return ctx.Fail(Excerpt(j) + (sizeof(T) == 4 ? " is out of range of a 32-bit float" : " is out of range"));
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const nlohmann::json& j, std::string& v, FieldContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a string, got " + std::string(j.type_name()));
    const std::string& s = j.get_ref<const std::string&>();
    // Everything downstream (names, paths, labels) reads up to the first NUL and would skip the rest.
    if (s.find('\0') != std::string::npos) return ctx.Fail("the text holds a NUL byte: " + Excerpt(j));
    v = s;
    return true;
  }
};

bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, FieldContext& ctx);

template <>
struct FieldCodec<Vec2> {
  static bool Read(const nlohmann::json& j, Vec2& v, FieldContext& ctx) {
    float f[2];
    if (!ReadFloats(j, f, 2, 2, ctx)) return false;
    v = {f[0], f[1]};
    return true;
  }
};

template <>
struct FieldCodec<Vec3> {
  static bool Read(const nlohmann::json& j, Vec3& v, FieldContext& ctx) {
    float f[3];
    if (!ReadFloats(j, f, 3, 3, ctx)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
};

// Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
  static bool Read(const nlohmann::json& j, Quat& v, FieldContext& ctx) {
    float f[3];
    if (!ReadFloats(j, f, 3, 3, ctx)) return false;
    v = Quat::Euler(f[0], f[1], f[2]);
    return true;
  }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static bool Read(const nlohmann::json& j, Color& v, FieldContext& ctx);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const nlohmann::json& j, std::vector<T>& v, FieldContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected an array, got " + std::string(j.type_name()));
    v.clear();
    v.resize(j.size());
    std::string base = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.field = fmt::format("{}[{}]", base, i);
      if (!FieldCodec<T>::Read(j[i], v[i], ctx)) return false;
    }
    ctx.field = base;
    return true;
  }
  static void Remap(std::vector<T>& v, const Remapper& r) {
    if constexpr (HasRemap<T>)
      for (auto& e : v) FieldCodec<T>::Remap(e, r);
  }
};

template <typename T>
struct FieldCodec<Ref<T>> {
  // Defers the assignment; the vector holding a Ref may grow meanwhile, so the slot is re-found
  // through the component it belongs to on assignment... the Ref lives in stable component storage.
  static bool Read(const nlohmann::json& j, Ref<T>& v, FieldContext& ctx) {
    v.Reset();
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("ref")) return ctx.Fail("expected null or {\"ref\": id}, got " + Excerpt(j));
    Ref<T>* slot = &v;
    ctx.deferRef(j, [slot](Object* target, std::string& why) {
      T* t = Convert(target);
      if (!t) {
        why = fmt::format("the referenced object has no {}", TypeNameForMessages<T>());
        return false;
      }
      *slot = Ref<T>(t);
      return true;
    });
    return true;
  }
  static T* Convert(Object* o) {
    if constexpr (std::is_same_v<T, GameObject>) {
      if (auto* g = dynamic_cast<GameObject*>(o)) return g;
      if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
      return nullptr;
    } else if constexpr (std::is_same_v<T, Object>) {
      return o;
    } else {
      if (auto* t = dynamic_cast<T*>(o)) return t;
      if (auto* g = dynamic_cast<GameObject*>(o)) return g->GetComponent<T>();
      return nullptr;
    }
  }
  static void Remap(Ref<T>& v, const Remapper& r) {
    if (T* t = v.get()) v = Ref<T>(dynamic_cast<T*>(r(t)));
  }
};

template <>
struct FieldCodec<SceneEvent> {
  static bool Read(const nlohmann::json& j, SceneEvent& v, FieldContext& ctx);
  static void Remap(SceneEvent& v, const Remapper& r);
};

template <typename P>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
  else return ArgKind::Object;
}

// Converts a stored argument to a handler's parameter type; numbers convert between int and float.
template <typename P>
std::remove_cvref_t<P> ArgTo(const Arg& a) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
    if (auto* f = std::get_if<float>(&a)) {
      // A float beyond int's range (or NaN) has no int value; converting it would be undefined.
      if (!std::isfinite(*f)) return D{};
      const float lo = static_cast<float>(std::numeric_limits<int>::min());
      const float hi = 2147483520.f;  // the largest float below 2^31
      return static_cast<D>(static_cast<int>(std::clamp(*f, lo, hi)));
    }
    return D{};
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&a)) return static_cast<D>(*f);
    if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
    return D{};
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
  } else if constexpr (std::is_same_v<D, std::string_view>) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
  } else if constexpr (std::is_pointer_v<D>) {
    using E = std::remove_pointer_t<D>;
    if (auto* r = std::get_if<Ref<Object>>(&a)) return FieldCodec<Ref<E>>::Convert(r->get());
    return nullptr;
  } else {
    static_assert(sizeof(D) == 0, "unsupported handler parameter type");
  }
}

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <typename C, typename M>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
      return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    if constexpr (HasRemap<M>)
      f.remap = [member](Component& c, const Remapper& r) { FieldCodec<M>::Remap(static_cast<T&>(c).*member, r); };
    lastField_ = f.name;
    Replace(info_.fields, std::move(f));
    return *this;
  }

  // Adds metadata to the field registered last.
  template <typename A, typename... Args>
  TypeBuilder& Attribute(Args&&... args) {
    static_assert(std::is_base_of_v<FieldAttribute, A>);
    for (auto& f : info_.fields)
      if (f.name == lastField_) f.attributes.push_back(std::make_shared<const A>(std::forward<Args>(args)...));
    return *this;
  }

  template <typename C, typename R, typename... A>
  TypeBuilder& Handler(std::string name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    static_assert(sizeof...(A) <= 1, "handlers take at most one argument");
    HandlerInfo h;
    h.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
      h.kind = ArgKind::None;
      h.call = [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); };
    } else {
      using P = std::tuple_element_t<0, std::tuple<A...>>;
      h.kind = ArgKindOf<P>();
      h.call = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(ArgTo<P>(a)); };
    }
    Replace(info_.handlers, std::move(h));
    return *this;
  }

  // Takes over the fields and handlers of a registered base type.
  template <typename B>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = TypeRegistry::Of<B>();
    for (const auto& f : base.fields) Replace(info_.fields, f);
    for (const auto& h : base.handlers) Replace(info_.handlers, h);
    return *this;
  }

 private:
  template <typename E>
  static void Replace(std::vector<E>& list, E item) {
    for (auto& e : list)
      if (e.name == item.name) {
        e = std::move(item);
        return;
      }
    list.push_back(std::move(item));
  }
  TypeInfo& info_;
  std::string lastField_;
};

template <typename T>
void RegisterComponent(std::string_view name) {
  TypeInfo& info = TypeRegistry::Of<T>();
  if (TypeRegistry::Find(name) == &info) return;
  TypeRegistry::AddName(info, name);
  if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
    TypeBuilder<T> b(info);
    T::Reflect(b);
  }
}

}  // namespace engine
