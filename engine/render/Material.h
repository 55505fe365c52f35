// A material as the game sees it: a name and named float and colour properties ("_Blend",
// "_Tint"). Nothing is drawn here; the values are kept for whoever renders and for tests.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string name = "Material") : name(std::move(name)) {}

  // The engine's one material of that name, made on first use. Every scene field and every script
  // that names it shares it for the life of the engine, across scene loads, as an asset would be.
  static std::shared_ptr<Material> Shared(std::string_view name);
  // Whether Shared(name) has been made.
  static bool IsShared(std::string_view name);

  std::string name;

  void SetFloat(std::string_view property, float value);
  // 0 for a property the material does not have.
  float GetFloat(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  // White for a property the material does not have.
  Color GetColor(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

// A material field of a scene file: null for none, a name (the engine's shared material of that name),
// or {"name": "Road", "_Color": [r, g, b, a], "<float property>": 0.5} (shared when it has a name).
template <>
struct FieldCodec<MaterialPtr> {
  static bool Read(const nlohmann::json& j, MaterialPtr& v, FieldContext& ctx);
};

}  // namespace engine
