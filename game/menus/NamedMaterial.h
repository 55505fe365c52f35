// A material that scene files name by text ("CarBody3"): the engine's shared material of that name,
// the one the display cars draw with, so the paint buttons that recolour it are seen. A scene field
// of this type takes a name, or null for none.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

class NamedMaterial {
 public:
  NamedMaterial() = default;
  // The engine's material of that name, made on first use.
  explicit NamedMaterial(std::string_view name);

  engine::Material* get() const { return material_.get(); }
  engine::Material* operator->() const { return material_.get(); }
  explicit operator bool() const { return material_ != nullptr; }

 private:
  std::shared_ptr<engine::Material> material_;
};

template <>
struct engine::FieldCodec<NamedMaterial> {
  static bool Read(const nlohmann::json& j, NamedMaterial& v, FieldContext& ctx);
};
