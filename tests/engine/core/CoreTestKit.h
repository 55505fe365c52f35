// Component types and a fixture shared by the engine-contract tests: components that write every
// callback they get into a journal, so a test can check which callbacks ran and in what order.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace core_test {

// "who:Callback" lines, in the order the engine delivered them.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// The journal lines that contain any of the given parts.
inline std::vector<std::string> Entries(std::initializer_list<std::string> parts) {
  std::vector<std::string> out;
  for (const auto& l : Journal())
    for (const auto& p : parts)
      if (l.find(p) != std::string::npos) {
        out.push_back(l);
        break;
      }
  return out;
}

inline size_t IndexOf(const std::string& line) {
  auto& j = Journal();
  return static_cast<size_t>(std::find(j.begin(), j.end(), line) - j.begin());
}

inline bool Logged(const std::string& line) { return IndexOf(line) < Journal().size(); }

inline ::testing::AssertionResult Near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
  if ((a - b).Magnitude() <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

// Same rotation (q and -q are one rotation), within degrees.
inline ::testing::AssertionResult SameRotation(engine::Quat a, engine::Quat b, float degrees = 0.01f) {
  // The angle of a^-1 * b, in double so that tiny differences are measured rather than rounded away.
  engine::Quat d = a.Normalized().Inverse() * b.Normalized();
  double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  double angle = 2.0 * std::atan2(v, std::fabs(double(d.w))) * 180.0 / 3.14159265358979323846;
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Records every callback under its label (the object's name unless set).
class Probe : public engine::Component {
 public:
  std::string label;
  int pings = 0;
  int lastArg = 0;

  std::string Who() const { return label.empty() ? gameObject().name : label; }
  void Note(const std::string& what) const { Journal().push_back(Who() + ":" + what); }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Note("Quit"); }

  void Ping() {
    ++pings;
    Note("Ping");
  }
  void PingWith(int v) {
    lastArg = v;
    Note("PingWith " + std::to_string(v));
  }

  static void Reflect(engine::TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label).Handler("Ping", &Probe::Ping).Handler("PingWith", &Probe::PingWith);
  }
};

// Same callbacks with a declared execution priority.
class EarlyProbe : public Probe {
 public:
  static constexpr int kExecutionOrder = -100;
  static void Reflect(engine::TypeBuilder<EarlyProbe>& t) { t.Inherit<Probe>(); }
};

class LateProbe : public Probe {
 public:
  static constexpr int kExecutionOrder = 100;
  static void Reflect(engine::TypeBuilder<LateProbe>& t) { t.Inherit<Probe>(); }
};

// Carries one field of every kind a scene file can set, and references to other things.
class Holder : public engine::Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string text;
  engine::Vec3 offset;
  engine::Quat turn;
  engine::Color tint;
  std::vector<int> values;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> probe;
  std::vector<engine::Ref<engine::GameObject>> targets;
  engine::SceneEvent onFire;

  void Fire() { onFire.Invoke(); }
  void Add(int n) { count += n; }

  static void Reflect(engine::TypeBuilder<Holder>& t) {
    t.Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("flag", &Holder::flag)
        .Field("text", &Holder::text)
        .Field("offset", &Holder::offset)
        .Field("turn", &Holder::turn)
        .Field("tint", &Holder::tint)
        .Field("values", &Holder::values)
        .Field("target", &Holder::target)
        .Field("probe", &Holder::probe)
        .Field("targets", &Holder::targets)
        .Field("onFire", &Holder::onFire)
        .Handler("Fire", &Holder::Fire)
        .Handler("Add", &Holder::Add);
  }
};

inline void RegisterTestComponents() {
  engine::RegisterComponent<Probe>("Probe");
  engine::RegisterComponent<EarlyProbe>("EarlyProbe");
  engine::RegisterComponent<LateProbe>("LateProbe");
  engine::RegisterComponent<Holder>("Holder");
}

// A fresh engine, the test types registered and an empty journal.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    RegisterTestComponents();
    Journal().clear();
  }
  ~CoreTest() override { Journal().clear(); }

  engine::Engine& E() { return t.engine; }
  void Frame() { t.Frames(1); }

  // A new active root object with a Probe.
  engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* o = E().CreateGameObject(name, parent);
    o->AddComponent<Probe>();
    return o;
  }

  static size_t ErrorCount() {
    size_t n = 0;
    for (const auto& l : engine::Log::Captured()) n += l.level == engine::LogLevel::Error;
    return n;
  }
  static std::string Errors() {
    std::string s;
    for (const auto& l : engine::Log::Captured())
      if (l.level == engine::LogLevel::Error) s += l.text + "\n";
    return s;
  }

  testing_support::TestEngine t;
};

}  // namespace core_test
