// Script commands for the dinosaur scene: bake or check the scene's navigation mesh, and read a
// creature's state, the live camera and a filled image.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "app/Commands.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/SceneFile.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/CameraRig.h"
#include "engine/ui/Image.h"
#include "game/dino/EnemyStateMachine.h"

namespace app {

namespace {

// The strings must stay exactly as scripts write them, including the spelling "Patroll", because
// expect-creature-state compares its argument with them. A value outside the three cases gives
// "?", which keeps the function from ending without a result.
const char* StateName(EEnemyState s) {
  switch (s) {
    case EEnemyState::Patroll: return "Patroll";
    case EEnemyState::Chasing: return "Chasing";
    case EEnemyState::Attack: return "Attack";
  }
  return "?";
}

// For arguments a check has already parsed once, which is why the result of the parse is not
// looked at.
double Number(const std::string& s) {
  double d = 0;
  ParseDouble(s, d);
  return d;
}

CommandResult Navmesh(const std::string& what) {
  engine::NavMeshSurface* surface = engine::FindObjectOfType<engine::NavMeshSurface>(true);
  if (!surface) return std::string("the scene has no NavMeshSurface");
  if (!engine::NavMeshSurface::IsSafeFileName(surface->file))
    return fmt::format("the surface's file '{}' is not a plain file name", surface->file);
  std::string error;
  auto built = engine::NavMeshData::Build(engine::NavMeshSurface::CollectSceneGeometry(surface->layerMask),
                                          surface->settings(), error);
  if (!built) return "the mesh can not be built: " + error;
  std::vector<uint8_t> bytes = built->Serialize();
  auto path = engine::SceneManager::AssetsRoot() / "navmesh" / surface->file;
  if (what == "bake") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return "could not write " + path.string();
    fmt::print("{}: {} tiles, {} polygons, {} bytes\n", path.string(), built->tileCount(), built->polyCount(), bytes.size());
    return std::nullopt;
  }
  engine::FileBytes read = engine::ReadFileCapped(path, engine::NavMeshSurface::kMaxFileBytes);
  if (!read) return read.error + "; bake it again";
  if (std::vector<uint8_t>(read.bytes->begin(), read.bytes->end()) != bytes) return path.string() + " is not the mesh this scene builds; bake it again";
  if (surface->source() != "file") return "the scene did not load its baked mesh";
  return std::nullopt;
}

}  // namespace

void RegisterDinoCommands() {
  ScriptCommands::Register({"navmesh", "navmesh bake|check", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              if (l.args[0] != "bake" && l.args[0] != "check") return std::string("expected bake or check");
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) { return Navmesh(l.args[0]); }});

  ScriptCommands::Register({"expect-creature-state", "expect-creature-state OBJECT-PATH Patroll|Chasing|Attack", 2, 2,
                            nullptr, [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              if (!g) return fmt::format("no object '{}'", l.args[0]);
                              auto* m = g->GetComponent<EnemyStateMachine>();
                              if (!m) return fmt::format("'{}' has no creature state machine", l.args[0]);
                              // The comparison is between texts, since the right side is a
                              // std::string. No check is registered for this command, so a
                              // misspelt state is not refused early; it just fails to match here.
                              if (StateName(m->currentKey()) != l.args[1])
                                return fmt::format("'{}' is in {}, expected {}", l.args[0], StateName(m->currentKey()),
                                                   l.args[1]);
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"wait-until-active", "wait-until-active OBJECT-PATH [TIMEOUT]", 1, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              double d;
                              // d serves the test alone; the run step gets the value again through
                              // Number.
                              if (l.args.size() > 1 && !ParseDouble(l.args[1], d)) return fmt::format("'{}' is not a number", l.args[1]);
                              return std::nullopt;
                            },
                            [](ScriptHost& h, const ScriptLine& l) -> CommandResult {
                              // Without a TIMEOUT the limit is 60 simulated seconds.
                              double timeout = l.args.size() > 1 ? Number(l.args[1]) : 60.0;
                              double start = h.simulatedSeconds();
                              // The path is looked up again in each round, because a frame may
                              // create, remove or switch objects and an old pointer might no
                              // longer be valid.
                              for (;;) {
                                engine::GameObject* g = engine::FindByPath(l.args[0]);
                                // An object that does not exist yet counts as not active, not as
                                // an error, so a script can wait for something that is created
                                // later. Testing this before the limit means a TIMEOUT of 0 looks
                                // once and runs no frame.
                                if (g && g->activeInHierarchy()) return std::nullopt;
                                if (h.simulatedSeconds() - start >= timeout)
                                  return fmt::format("'{}' did not become active within {} s", l.args[0], timeout);
                                // A stopped run ends the wait with kStopped, which keeps it apart
                                // from a timeout.
                                if (!h.Frame()) return kStopped;
                              }
                            }});

  ScriptCommands::Register({"expect-camera", "expect-camera OBJECT-NAME", 1, 1, nullptr,
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::VirtualCamera* live = engine::CameraBrain::HighestPriority();
                              // With no live camera the name becomes "(none)", so the message
                              // below can still be printed and nothing is read through a null
                              // pointer.
                              std::string name = live ? live->gameObject().name : "(none)";
                              // The argument is the name of the camera's object, not a path as in
                              // the other commands here.
                              if (name != l.args[0]) return fmt::format("the live camera is {}, expected {}", name, l.args[0]);
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-fill", "expect-fill OBJECT-PATH below|above V", 3, 3,
                            [](const ScriptLine& l) -> CommandResult {
                              double d;
                              // The run step treats anything other than "below" as "above", so the
                              // word has to be settled here.
                              if (l.args[1] != "below" && l.args[1] != "above") return std::string("expected below or above");
                              if (!ParseDouble(l.args[2], d)) return fmt::format("'{}' is not a number", l.args[2]);
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::GameObject* g = engine::FindByPath(l.args[0]);
                              // A missing object and an object without an Image both leave img
                              // null and share one message.
                              auto* img = g ? g->GetComponent<engine::Image>() : nullptr;
                              if (!img) return fmt::format("no image at '{}'", l.args[0]);
                              double v = Number(l.args[2]);
                              // Both comparisons are strict, so a fill of exactly 0.5 is neither
                              // below nor above 0.5 and fails either way.
                              bool ok = l.args[1] == "below" ? img->fillAmount < v : img->fillAmount > v;
                              // The fill is rounded to three places for the message only: 0.4996
                              // is printed as 0.500, while the comparison used the full value.
                              if (!ok) return fmt::format("'{}' is filled {:.3f}, expected {} {}", l.args[0], img->fillAmount,
                                                          l.args[1], l.args[2]);
                              return std::nullopt;
                            }});
}

}  // namespace app
