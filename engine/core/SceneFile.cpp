#include "engine/core/SceneFile.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <system_error>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/AssetPath.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

using nlohmann::json;

// ---------------------------------------------------------------- parsing

namespace {
// Does not log: a failure is a null result with the message in error, so LoadPrefab's callers can
// put it inside a message of their own. Only the outer shape is checked here; the entries of
// "objects" are checked as they are built.
std::shared_ptr<SceneData> ParseText(std::string_view text, std::string file, std::string name, std::string& error) {
  auto d = std::make_shared<SceneData>();
  d->file = std::move(file);
  d->name = std::move(name);
  auto doc = std::make_shared<json>();
  if (!ReadJson(text, d->file, *doc, error, SceneData::kMaxNesting)) return nullptr;
  d->json = std::move(doc);
  if (!d->json->is_object() || !d->json->contains("objects") || !(*d->json)["objects"].is_array()) {
    error = fmt::format("{}: expected an object with an \"objects\" array", d->file);
    return nullptr;
  }
  return d;
}

std::shared_ptr<SceneData> ReadText(const std::filesystem::path& path, std::string name, std::string& error) {
  FileBytes file = ReadFileCapped(path, SceneData::kMaxFileBytes);
  if (!file) {
    error = std::move(file.error);
    return nullptr;
  }
  return ParseText(*file.bytes, path.string(), std::move(name), error);
}

// Hands result through and logs only when it is null and error has text. A null with an empty
// error stays silent, which is how a prefab that does not exist passes through Resources::Load.
template <typename T>
T Logged(T result, const std::string& error) {
  if (!result && !error.empty()) Log::Error("{}", error);
  return result;
}
}  // namespace

std::shared_ptr<SceneData> SceneData::Parse(std::string_view text, std::string file, std::string name) {
  std::string error;
  return Logged(ParseText(text, std::move(file), std::move(name), error), error);
}

std::shared_ptr<SceneData> SceneData::ReadFile(const std::filesystem::path& path, std::string name) {
  std::string error;
  return Logged(ReadText(path, std::move(name), error), error);
}

// ---------------------------------------------------------------- field context helpers

namespace {
// Appends a bounded rendering of j to out; false once out is full. Recursion ends at the limit,
// since every level adds at least one character.
bool AppendExcerpt(const json& j, std::string& out, size_t limit) {
  // The limit is soft: it is tested before a piece is written, so the last piece may run past it,
  // and Excerpt trims the surplus.
  if (out.size() >= limit) return false;
  if (j.is_array() || j.is_object()) {
    out += j.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      if (j.is_object()) {
        // Wrapping the key in a json string sends it through the same quoting and cutting as a
        // string value.
        if (!AppendExcerpt(json(it.key()), out, limit)) return false;
        out += ": ";
      }
      if (!AppendExcerpt(*it, out, limit)) return false;
    }
    out += j.is_array() ? ']' : '}';
    return out.size() < limit;
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // This cannot wrap around, since a full out returned at the top. With 50 of 60 characters
    // written, room is 10: an ASCII string of 8 fits with its two quotes, one of 20 is cut to its
    // first 10 characters.
    const size_t room = limit - out.size();
    if (s.size() + 2 > room) {
      // Cut at a character boundary so the excerpt stays valid text.
      size_t cut = std::min(s.size(), room);
      while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xc0) == 0x80) --cut;
      // By default dump throws on invalid UTF-8; with replace, writing an error message cannot
      // raise that error itself.
      out += json(s.substr(0, cut)).dump(-1, ' ', false, json::error_handler_t::replace);
      return false;
    }
  }
  out += j.dump(-1, ' ', false, json::error_handler_t::replace);
  return out.size() < limit;
}
}  // namespace

// Short form of a value for error messages: at most 60 bytes, then three dots. A rendering that
// reaches exactly 60 already counts as full and gets the dots, so 59 bytes is the longest shown
// without them.
std::string Excerpt(const json& j) {
  constexpr size_t kLimit = 60;
  std::string out;
  if (!AppendExcerpt(j, out, kLimit) || out.size() > kLimit) {
    // A cut by bytes can land inside a UTF-8 character. The continuation bytes at the end are
    // dropped first, then the lead byte they belonged to; a complete multi-byte character at the
    // very end goes too, which costs one character but never leaves half of one.
    if (out.size() > kLimit) out.resize(kLimit);
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xc0) == 0x80) out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xc0) == 0xc0) out.pop_back();
    out += "...";
  }
  return out;
}

// Empty parts are left out, which is why the builder clears component and field as it moves on.
// File a.json, object Root/Door, component Light and field range give: a.json: object 'Root/Door'
// component 'Light' field 'range'.
std::string FieldContext::Where() const {
  std::string s = file;
  if (!object.empty()) s += ": object '" + object + "'";
  if (!component.empty()) s += " component '" + component + "'";
  if (!field.empty()) s += " field '" + field + "'";
  return s;
}

// The first message wins; later ones are dropped. The place is taken from the context at this
// moment, so object, component and field must be set before the read that may fail. The constant
// false lets readers write "return ctx.Fail(...)".
bool FieldContext::Fail(const std::string& message) {
  if (error.empty()) error = Where() + ": " + message;
  return false;
}

// out must have room for maxCount floats. Entries past the end of a shorter array keep what the
// caller put there, and a failure partway leaves the earlier entries already written.
bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, FieldContext& ctx) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    return ctx.Fail(minCount == maxCount ? fmt::format("expected an array of {} numbers, got {}", minCount, Excerpt(j))
                                         : fmt::format("expected an array of {} to {} numbers, got {}", minCount,
                                                       maxCount, Excerpt(j)));
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return ctx.Fail("expected numbers, got " + Excerpt(j));
    if (!NumberFits(j[i], out[i])) return ctx.Fail(Excerpt(j[i]) + " is out of range of a 32-bit float");
  }
  return true;
}

bool FieldCodec<Color>::Read(const json& j, Color& v, FieldContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Takes the two hex digits at i and scales 0..255 to 0..1: "#FF8000" gives 1, 128/255 (about
      // 0.502) and 0, with alpha 1 because the string has 7 characters, not 9.
      auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
      // stoi throws when it finds no number to read; the empty catch then falls through to the
      // same message as a string of the wrong length, and v is left unchanged.
      try {
        v = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
        return true;
      } catch (...) {
      }
    }
    return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Excerpt(j));
  }
  // The fourth entry stays 1 when only three numbers are given, so such a colour is opaque.
  float f[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, f, 3, 4, ctx)) return false;
  v = Color(f[0], f[1], f[2], f[3]);
  return true;
}

// ---------------------------------------------------------------- events and handlers

// Scene events may switch their target object on and off, as the phone engine's UI wiring allows; that
// handler runs on the object's Transform, which every object has.
static const HandlerInfo kSetActiveHandler{
    "SetActive", ArgKind::Bool, [](Component& c, const Arg& a) { c.gameObject().SetActive(ArgTo<bool>(a)); }};

// Either both pointers are set or both are null, so testing one is enough. The component still
// belongs to its object.
struct HandlerTarget {
  Component* component = nullptr;
  const HandlerInfo* handler = nullptr;
};

// The component (by type name, or the first that has it) of target with that handler.
static HandlerTarget FindHandlerOn(GameObject& target, std::string_view component, std::string_view handler) {
  // Tested before the components, so a component's own "SetActive" is reached only when the call
  // names that component's type.
  if (handler == "SetActive" && (component.empty() || component == "GameObject"))
    return {&target.transform(), &kSetActiveHandler};
  // Components are tried in the order the object holds them, and with no type name given the first
  // live one that has the handler wins.
  for (auto& c : target.components()) {
    if (!c->alive()) continue;
    if (!component.empty() && c->typeName() != component) continue;
    if (const HandlerInfo* h = c->typeInfo().FindHandler(handler)) return {c.get(), h};
  }
  return {};
}

bool CallHandler(GameObject& target, std::string_view component, std::string_view handler, const Arg& arg) {
  HandlerTarget t = FindHandlerOn(target, component, handler);
  if (!t.handler) return false;
  t.handler->call(*t.component, arg);
  return true;
}

void SceneEvent::Invoke(const Arg& dynamicArg) const {
  // A handler may change calls while it runs. Walking a copy keeps the loop's iterators valid and
  // makes exactly the calls that were set when Invoke began.
  auto snapshot = calls;
  for (const auto& call : snapshot) {
    // A call whose target gives null is skipped without a word, while a target that lacks the
    // handler is worth a warning.
    GameObject* t = call.target.get();
    if (!t) continue;
    if (!CallHandler(*t, call.component, call.handler, call.hasArg ? call.arg : dynamicArg))
      Log::Warning("'{}' has no handler '{}'", t->name, call.handler);
  }
  // Listeners added at run time come after the calls from the scene file and receive no argument,
  // not even dynamicArg.
  runtime_.Invoke();
}

// The JSON type decides what is stored: 3 becomes an int and 3.0 a float. A whole number too large
// for int is refused, not turned into a float, because the float branch accepts only numbers
// written as floats.
static bool ReadConstantArg(const json& j, Arg& out) {
  int i = 0;
  float f = 0;
  if (j.is_boolean()) out = j.get<bool>();
  else if (j.is_number_integer() && WholeNumberFits(j, i)) out = i;
  else if (j.is_number_float() && NumberFits(j, f)) out = f;
  else if (j.is_string() && j.get_ref<const std::string&>().find('\0') == std::string::npos) out = j.get<std::string>();
  else return false;
  return true;
}

// The kinds must match, except that a whole number may go to a float handler, so a file can say 2
// for 2.0. The reverse is refused.
static bool ArgFits(ArgKind handler, ArgKind given) {
  if (handler == given) return true;
  if (handler == ArgKind::Float && given == ArgKind::Int) return true;
  return false;
}

// Reads in two stages: names and constants at once, object references and handler checks later
// through ctx. Until Resolve has run, a call may therefore still lack its target.
bool FieldCodec<SceneEvent>::Read(const json& j, SceneEvent& v, FieldContext& ctx) {
  v.calls.clear();
  if (!j.is_array()) return ctx.Fail("expected an array of calls, got " + std::string(j.type_name()));
  // Sized once before the loop, because the closures below keep pointers to the elements. Resizing
  // or replacing the vector before Resolve has run would leave them dangling; a second read of the
  // same field does so, and its live flag makes the old closures lapse.
  v.calls.resize(j.size());
  std::string base = ctx.field;
  for (size_t i = 0; i < j.size(); ++i) {
    // Adds the index for error messages: the third call of field onClick is reported as
    // onClick[2]. The plain name is put back at the end.
    ctx.field = fmt::format("{}[{}]", base, i);
    const json& c = j[i];
    if (!c.is_object() || !c.contains("target") || !c.contains("handler") || !c["handler"].is_string())
      return ctx.Fail("expected {\"target\": {\"ref\": id}, \"handler\": name}, got " + Excerpt(c));
    PersistentCall* call = &v.calls[i];
    call->handler = c["handler"].get<std::string>();
    if (c.contains("component")) {
      if (!c["component"].is_string()) return ctx.Fail("\"component\" must be a type name");
      call->component = c["component"].get<std::string>();
    }
    ArgKind given = ArgKind::None;
    if (c.contains("arg")) {
      const json& a = c["arg"];
      call->hasArg = true;
      if (a.is_object() && a.contains("ref")) {
        // The kind is known now although the object is not, so the deferred check can compare it
        // with what the handler takes.
        given = ArgKind::Object;
        ctx.deferRef(a, [call](Object* o, std::string&) {
          call->arg = Ref<Object>(o);
          return true;
        });
      } else if (ReadConstantArg(a, call->arg)) {
        given = KindOf(call->arg);
      } else {
        return ctx.Fail("an argument must be a 32-bit number, a string without NUL, true/false or {\"ref\": id}, got " +
                        Excerpt(a));
      }
    }
    const json& target = c["target"];
    if (!target.is_object() || !target.contains("ref")) return ctx.Fail("\"target\" must be {\"ref\": id}");
    // The id may belong to a component as well as to an object; a component stands for the object
    // it sits on.
    ctx.deferRef(target, [call](Object* o, std::string& why) {
      auto* g = dynamic_cast<GameObject*>(o);
      if (!g)
        if (auto* comp = dynamic_cast<Component*>(o)) g = &comp->gameObject();
      if (!g) {
        why = "the target is not an object";
        return false;
      }
      call->target = Ref<GameObject>(g);
      return true;
    });
    // Rendered to text now: when the check runs, this context no longer exists.
    std::string where = ctx.Where();
    // Whether the handler exists can be told only when the target is bound and has all its
    // components, so this waits for Resolve, which runs the checks after the references.
    ctx.deferCheck([call, given, where](std::string& why) {
      GameObject* g = call->target.get();
      // Without a target there is nothing to search for the handler; Invoke skips such a call as
      // well.
      if (!g) return true;
      const HandlerInfo* h = FindHandlerOn(*g, call->component, call->handler).handler;
      if (!h) {
        why = fmt::format("{}: '{}' has no handler '{}'{}", where, g->name, call->handler,
                          call->component.empty() ? "" : " on " + call->component);
        return false;
      }
      // A handler that takes nothing accepts a constant of whatever kind. A call without a
      // constant is not compared, since its value arrives only with Invoke.
      if (call->hasArg && h->kind != ArgKind::None && !ArgFits(h->kind, given)) {
        why = fmt::format("{}: handler '{}' takes {}, the argument is {}", where, call->handler, ArgKindName(h->kind),
                          ArgKindName(given));
        return false;
      }
      // ArgFits let an int through for a float handler; it is converted once here, so 2 is stored
      // as 2.0f and Invoke passes the kind the handler declares.
      if (h->kind == ArgKind::Float && given == ArgKind::Int) call->arg = static_cast<float>(std::get<int>(call->arg));
      return true;
    });
  }
  ctx.field = base;
  return true;
}

// Sends the target and an object argument through r and stores what comes back; empty references
// and plain constants stay as they are. If r returns something that is not a GameObject, the cast
// makes the target null.
void FieldCodec<SceneEvent>::Remap(SceneEvent& v, const Remapper& r) {
  for (auto& c : v.calls) {
    if (GameObject* g = c.target.get()) c.target = Ref<GameObject>(dynamic_cast<GameObject*>(r(g)));
    if (auto* o = std::get_if<Ref<Object>>(&c.arg))
      if (Object* t = o->get()) c.arg = Ref<Object>(r(t));
  }
}

// ---------------------------------------------------------------- building

namespace {

// What outlasts a single load, plus two guards, prefabsBeingBuilt and buildDepth, that matter only
// during a build and are unwound when it ends.
struct SceneManagerState {
  // Scenes are read from its "scenes" folder and prefabs from its "prefabs" folder.
  std::filesystem::path assets = "assets";
  // A scene's position in this list is its build index.
  std::vector<std::string> buildList;
  // The transparent comparator allows lookups by string_view without making a string. An entry may
  // refer to a template that is no longer alive; LoadPrefab tests for that.
  std::map<std::string, GameObject*, std::less<>> prefabs;
  std::vector<std::string> prefabsBeingBuilt;  // outermost first: catches a prefab inside itself
  // Object levels being built, prefabs within prefabs included: each level is a frame of recursion.
  size_t buildDepth = 0;
};
SceneManagerState& SM() { return Engine::Current().Module<SceneManagerState>(); }

// A prefab template by name, built on first use; null with error set when its file is bad, null
// with error empty when there is no such prefab.
GameObject* LoadPrefab(std::string_view name, std::string& error);
// Declared ahead because the calls form a loop: building an object can load a prefab, whose
// template is built by the same builder. The error is handed back, not logged, so the outer build
// can report it with its own place.
GameObject* BuildTemplateQuietly(const SceneData& data, std::string& error);

// Everything one build of one file shares. Each file gets its own, so ids need to be unique only
// within a file and a prefab's ids cannot clash with those of the scene that uses it. Both places
// that create one fill the members by position, so a member added or moved here must be matched
// there.
struct BuildState {
  const SceneData& data;
  Engine& engine;
  Scene* scene;
  // True while a prefab template is built: its objects are given no scene and its new components
  // are not added to the engine's lists.
  bool templates;
  // Objects and components share one set of ids.
  std::unordered_map<long long, Object*> ids;
  struct PendingRef {
    json spec;
    std::function<bool(Object*, std::string&)> assign;
    std::string where;
    std::shared_ptr<bool> live;  // false once a later read of the same field replaced this one
  };
  // Filled during the build, bound by Resolve in the order they were read.
  std::vector<PendingRef> refs;
  std::vector<std::function<bool(std::string&)>> checks;
  std::string error;
  // A field read twice (a prefab instance's component, then an override of it) keeps the last value;
  // the first read's pending references point into storage the second read replaced, so they lapse.
  // Only a prefab instance can be written twice, so only its reads are tracked.
  std::map<std::pair<const Component*, std::string>, std::shared_ptr<bool>> reads;
  // Flag of the field now being read. Deferred references and checks copy it as they are
  // registered; null means the read is not tracked and they always count.
  std::shared_ptr<bool> currentRead;
  bool trackReads = false;

  bool Fail(const std::string& where, const std::string& msg) {
    if (error.empty()) error = where + ": " + msg;
    return false;
  }
};

// A key not listed here fails the load, so a new key has to be added here as well as read in
// Build.
const char* kObjectKeys[] = {"name", "id", "tag", "layer", "active", "position", "rotation", "scale",
                             "components", "children", "prefab", "overrides"};

std::string Join(const std::string& prefix, const std::string& name) { return prefix.empty() ? name : prefix + "/" + name; }

bool ReadVec(const json& spec, const char* key, Vec3& out, FieldContext& ctx) {
  // An absent key is a success that leaves the caller's value alone. The test must come before
  // spec[key], because operator[] on a const json has no defined result for a missing key.
  if (!spec.contains(key)) return true;
  ctx.field = key;
  float f[3];
  if (!ReadFloats(spec[key], f, 3, 3, ctx)) return false;
  out = {f[0], f[1], f[2]};
  ctx.field.clear();
  return true;
}

// Sets one field by name through the component's type information. On a prefab instance it also
// retires the previous read of that field: if two overrides set the same event, the first one's
// flag turns false and its references and checks are skipped in Resolve.
bool ApplyField(BuildState& st, Component& c, const std::string& field, const json& value, FieldContext& ctx) {
  const FieldInfo* f = c.typeInfo().FindField(field);
  ctx.component = c.typeName();
  ctx.field = field;
  if (!f) return ctx.Fail("unknown field");
  if (!st.trackReads) return f->read(c, value, ctx);
  auto& live = st.reads[{&c, field}];
  if (live) *live = false;
  live = std::make_shared<bool>(true);
  // Set only for the length of the read, so whatever the reader defers carries this flag and
  // nothing registered afterwards does.
  st.currentRead = live;
  bool ok = f->read(c, value, ctx);
  st.currentRead.reset();
  return ok;
}

}  // namespace

class SceneBuilderImpl {
 public:
  static GameObject* NewObject(BuildState& st, const std::string& name, Transform* parent) {
    Engine& e = st.engine;
    // Only a root is created with the scene; a child is created without one and takes its parent's
    // scene below, so it is not handed to the scene as a root.
    GameObject* o = e.NewObject(name, parent ? nullptr : (st.templates ? nullptr : st.scene), st.templates);
    if (parent) {
      // The link is written on both sides by hand; parent_ and children_ must agree.
      o->transform().parent_ = parent;
      parent->children_.push_back(&o->transform());
      o->scene_ = parent->gameObject().scene_;
    }
    return o;
  }

  // The context is returned by value, so nothing set here may refer to ctx itself. That is why
  // deferRef, which needs ctx for its place text, is added by Build once the context is in its
  // final spot.
  static FieldContext MakeContext(BuildState& st, const std::string& path) {
    FieldContext ctx;
    ctx.file = st.data.file;
    ctx.object = path;
    ctx.deferCheck = [&st](std::function<bool(std::string&)> check) {
      // The flag in force now travels with the check. A lapsed read counts as passed and must be
      // tested first, since its check holds pointers into storage that has been replaced.
      st.checks.push_back([live = st.currentRead, check = std::move(check)](std::string& why) {
        return (live && !*live) || check(why);
      });
    };
    return ctx;
  }

  // Ids are optional. A duplicate fails the load, because a reference could not tell the two
  // apart.
  static bool RegisterId(BuildState& st, const json& spec, Object* o, FieldContext& ctx) {
    if (!spec.contains("id")) return true;
    if (!spec["id"].is_number_integer()) {
      ctx.field = "id";
      return ctx.Fail("expected a whole number");
    }
    long long id = spec["id"].get<long long>();
    if (!st.ids.emplace(id, o).second) {
      ctx.field = "id";
      return ctx.Fail(fmt::format("id {} is used twice", id));
    }
    return true;
  }

  static GameObject* Build(BuildState& st, const json& spec, Transform* parent, const std::string& prefix) {
    struct DepthGuard {
      size_t& depth;
      explicit DepthGuard(size_t& d) : depth(++d) {}
      ~DepthGuard() { --depth; }
    } guard(SM().buildDepth);
    if (guard.depth > SceneData::kMaxNesting) {
      st.Fail(st.data.file + ": object under '" + prefix + "'",
              fmt::format("objects (with the prefabs they hold) are nested deeper than {} levels", SceneData::kMaxNesting));
      return nullptr;
    }
    if (!spec.is_object()) {
      st.Fail(st.data.file, "an object must be a JSON object, got " + Excerpt(spec));
      return nullptr;
    }
    std::string name = "GameObject";
    if (spec.contains("name")) {
      const json& n = spec["name"];
      if (!n.is_string() || n.get_ref<const std::string&>().find('\0') != std::string::npos) {
        st.Fail(st.data.file + ": object under '" + prefix + "'", "\"name\" must be a string without NUL bytes");
        return nullptr;
      }
      name = spec["name"].get<std::string>();
    }
    std::string path = Join(prefix, name);
    FieldContext ctx = MakeContext(st, path);
    // A reference that matches nothing is reported with the component and field it was read for.
    ctx.deferRef = [&st, &ctx](const json& ref, std::function<bool(Object*, std::string&)> assign) {
      st.refs.push_back({ref, std::move(assign), ctx.Where(), st.currentRead});
    };
    auto fail = [&]() -> GameObject* {
      if (st.error.empty()) st.error = ctx.error;
      return nullptr;
    };
    for (auto it = spec.begin(); it != spec.end(); ++it) {
      bool known = false;
      for (const char* k : kObjectKeys) known |= it.key() == k;
      if (!known) {
        ctx.field = it.key();
        ctx.Fail("unknown key");
        return fail();
      }
    }

    GameObject* o = nullptr;
    st.trackReads = spec.contains("prefab");
    if (st.trackReads) {
      if (!spec["prefab"].is_string() || spec["prefab"].get_ref<const std::string&>().find('\0') != std::string::npos) {
        ctx.field = "prefab";
        ctx.Fail("expected a prefab name, got " + Excerpt(spec["prefab"]));
        return fail();
      }
      std::string prefab = spec["prefab"].get<std::string>();
      std::string why;
      GameObject* tmpl = LoadPrefab(prefab, why);
      if (!tmpl) {
        ctx.field = "prefab";
        ctx.Fail(why.empty() ? "no prefab '" + prefab + "'" : "prefab '" + prefab + "': " + why);
        return fail();
      }
      o = st.engine.Clone(*tmpl, parent, st.templates ? nullptr : st.scene);
      if (st.templates) MarkTemplate(o);
      if (!spec.contains("name")) path = Join(prefix, o->name);
      else o->name = name;
      ctx.object = path;
    } else {
      o = NewObject(st, name, parent);
    }
    if (!RegisterId(st, spec, o, ctx)) return fail();

    if (spec.contains("tag")) {
      ctx.field = "tag";
      if (!FieldCodec<std::string>::Read(spec["tag"], o->tag, ctx)) return fail();
    }
    if (spec.contains("layer")) {
      ctx.field = "layer";
      if (!FieldCodec<int>::Read(spec["layer"], o->layer, ctx)) return fail();
      if (o->layer < 0 || o->layer > 31) {
        ctx.Fail("a layer is 0 to 31");
        return fail();
      }
    }
    if (spec.contains("active")) {
      ctx.field = "active";
      bool a = true;
      if (!FieldCodec<bool>::Read(spec["active"], a, ctx)) return fail();
      o->activeSelf_ = a;
    }
    ctx.field.clear();
    Transform& t = o->transform();
    Vec3 pos = t.localPosition_, rot = spec.contains("rotation") ? Vec3{} : Vec3{}, scale = t.localScale_;
    if (!ReadVec(spec, "position", pos, ctx) || !ReadVec(spec, "rotation", rot, ctx) ||
        !ReadVec(spec, "scale", scale, ctx))
      return fail();
    t.localPosition_ = pos;
    if (spec.contains("rotation")) t.localRotation_ = Quat::Euler(rot);
    t.localScale_ = scale;
    t.Forget();

    if (spec.contains("components")) {
      const json& comps = spec["components"];
      if (!comps.is_array()) {
        ctx.field = "components";
        ctx.Fail("expected an array");
        return fail();
      }
      for (const json& cs : comps) {
        ctx.component.clear();
        ctx.field.clear();
        if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string()) {
          ctx.Fail("a component must be {\"type\": name, ...}, got " + Excerpt(cs));
          return fail();
        }
        std::string type = cs["type"].get<std::string>();
        ctx.component = type;
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info || !info->create) {
          ctx.Fail("unknown component type");
          return fail();
        }
        if (type == "Transform") {
          ctx.Fail("the Transform is set by position, rotation and scale");
          return fail();
        }
        Component* c = info->create();
        c->gameObject_ = o;
        c->type_ = info;
        o->components_.emplace_back(c);
        if (!st.templates) st.engine.AddToLists(*c);
        if (!RegisterId(st, cs, c, ctx)) return fail();
        for (auto it = cs.begin(); it != cs.end(); ++it) {
          const std::string& key = it.key();
          if (key == "type" || key == "id") continue;
          if (key == "enabled") {
            ctx.field = "enabled";
            bool en = true;
            if (!FieldCodec<bool>::Read(it.value(), en, ctx)) return fail();
            c->enabled_ = en;
            continue;
          }
          if (!ApplyField(st, *c, key, it.value(), ctx)) return fail();
        }
      }
    }

    if (spec.contains("overrides")) {
      const json& ov = spec["overrides"];
      ctx.component.clear();
      ctx.field = "overrides";
      if (!ov.is_array()) {
        ctx.Fail("expected an array");
        return fail();
      }
      for (const json& e : ov) {
        ctx.component.clear();
        ctx.field = "overrides";
        if (!e.is_object() || !e.contains("component") || !e.contains("field") || !e.contains("value") ||
            !e["component"].is_string() || !e["field"].is_string()) {
          ctx.Fail("an override is {\"path\": p, \"component\": type, \"field\": name, \"value\": v}");
          return fail();
        }
        GameObject* target = o;
        if (e.contains("path") && e["path"].is_string() && !e["path"].get<std::string>().empty()) {
          Transform* tt = o->transform().Find(e["path"].get<std::string>());
          if (!tt) {
            ctx.Fail("no child '" + e["path"].get<std::string>() + "'");
            return fail();
          }
          target = &tt->gameObject();
        }
        Component* c = target->GetComponent(e["component"].get<std::string>());
        if (!c) {
          ctx.Fail("no component '" + e["component"].get<std::string>() + "' to override");
          return fail();
        }
        if (!ApplyField(st, *c, e["field"].get<std::string>(), e["value"], ctx)) return fail();
      }
    }

    if (spec.contains("children")) {
      const json& ch = spec["children"];
      if (!ch.is_array()) {
        ctx.component.clear();
        ctx.field = "children";
        ctx.Fail("expected an array");
        return fail();
      }
      for (const json& c : ch)
        if (!Build(st, c, &o->transform(), path)) return nullptr;
    }
    return o;
  }

  static void MarkTemplate(GameObject* o) {
    o->isTemplate_ = true;
    for (Transform* c : o->transform().children_) MarkTemplate(&c->gameObject());
  }

  // Runs after the whole tree is built. All references are bound before the first check, since the
  // checks look at targets that the references fill in.
  static bool Resolve(BuildState& st) {
    for (auto& r : st.refs) {
      // A later read of the same field replaced the storage this assign would write to, so it must
      // not be called.
      if (r.live && !*r.live) continue;
      const json& spec = r.spec;
      if (!spec["ref"].is_number_integer()) return st.Fail(r.where, "a reference id must be a whole number");
      long long id = spec["ref"].get<long long>();
      auto it = st.ids.find(id);
      if (it == st.ids.end()) return st.Fail(r.where, fmt::format("reference to id {} matches nothing", id));
      Object* target = it->second;
      // The optional path goes on from the object found by id: {"ref": 7, "path": "Hand"} means
      // the child Hand of object 7. If id 7 is a component, the search starts at the object it
      // sits on.
      if (spec.contains("path")) {
        if (!spec["path"].is_string()) return st.Fail(r.where, "a reference path must be a string");
        GameObject* g = dynamic_cast<GameObject*>(target);
        // The cast is correct because RegisterId is called only with game objects and components,
        // so what is not the one is the other.
        if (!g) g = &static_cast<Component*>(target)->gameObject();
        Transform* t = g->transform().Find(spec["path"].get<std::string>());
        if (!t) return st.Fail(r.where, fmt::format("id {} has no child '{}'", id, spec["path"].get<std::string>()));
        target = &t->gameObject();
      }
      std::string why;
      if (!r.assign(target, why)) return st.Fail(r.where, fmt::format("reference to id {}: {}", id, why));
    }
    for (auto& check : st.checks) {
      std::string why;
      if (!check(why)) {
        // Stored as it is: a check puts the place into its own message, as the event reader does.
        if (st.error.empty()) st.error = why;
        return false;
      }
    }
    return true;
  }
};

namespace {
// A component's reader that lets a library error escape still fails the load with one message.
template <typename F>
bool Guarded(const SceneData& data, std::string& error, F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    // Reached only for an exception; the message of an ordinary failure is already in error.
    if (error.empty()) error = fmt::format("{}: unreadable value ({})", data.file, e.what());
    return false;
  }
}
}  // namespace

// On failure roots is filled as well, with complete and half-built objects alike, and getting rid
// of them is up to the caller.
bool SceneBuilder::Build(const SceneData& data, Scene* scene, std::vector<GameObject*>& roots) {
  BuildState st{data, Engine::Current(), scene, false, {}, {}, {}, {}, {}, {}, false};
  const bool built = Guarded(data, st.error, [&] {
    for (const json& spec : (*data.json)["objects"]) {
      GameObject* o = SceneBuilderImpl::Build(st, spec, nullptr, "");
      if (!o) return false;
      roots.push_back(o);
    }
    return true;
  });
  if (!built) {
    // Keep what was built so the caller can throw it away.
    std::unordered_set<GameObject*> known(roots.begin(), roots.end());
    // The root that failed was never added to roots, so it is looked for in the scene's own list;
    // known keeps a root from being listed twice.
    for (Transform* t : scene->roots)
      if (known.insert(&t->gameObject()).second) roots.push_back(&t->gameObject());
    Log::Error("{}", st.error);
    return false;
  }
  // Only now, with all roots built, so that an object under one root can refer to something under
  // another.
  if (!Guarded(data, st.error, [&] { return SceneBuilderImpl::Resolve(st); })) {
    Log::Error("{}", st.error);
    return false;
  }
  return true;
}

GameObject* SceneBuilder::BuildTemplate(const SceneData& data) {
  std::string error;
  return Logged(BuildTemplateQuietly(data, error), error);
}

namespace {
GameObject* BuildTemplateQuietly(const SceneData& data, std::string& error) {
  BuildState st{data, Engine::Current(), nullptr, true, {}, {}, {}, {}, {}, {}, false};
  const json& objs = (*data.json)["objects"];
  // A template is a single object that Clone copies with all below it, so neither an empty file
  // nor a second root has a meaning here.
  if (objs.size() != 1) {
    error = data.file + ": a prefab holds exactly one root object";
    return nullptr;
  }
  GameObject* o = nullptr;
  const bool built = Guarded(data, st.error, [&] {
    o = SceneBuilderImpl::Build(st, objs[0], nullptr, "");
    return o && SceneBuilderImpl::Resolve(st);
  });
  if (built) return o;
  error = st.error;
  // The tree was built but its references or checks failed; it is in no scene's list, so it has to
  // be destroyed here.
  if (o) Engine::Current().DestroyImmediate(o);
  return nullptr;
}

GameObject* LoadPrefab(std::string_view name, std::string& error) {
  auto& st = SM();
  auto it = st.prefabs.find(name);
  // An entry that is not alive falls through: the file is read again and the entry replaced at the
  // end.
  if (it != st.prefabs.end() && it->second && it->second->alive()) return it->second;
  // If door holds handle and handle holds door, building door loads handle, which asks for door
  // while that is still on this list. Without the test the two would go on loading each other
  // until the depth limit.
  if (std::find(st.prefabsBeingBuilt.begin(), st.prefabsBeingBuilt.end(), name) != st.prefabsBeingBuilt.end()) {
    error = "a prefab cannot contain itself";
    return nullptr;
  }
  auto path = ConfinedPath(st.assets / "prefabs", name, ".json", error);
  if (path.empty()) return nullptr;
  std::error_code ec;
  // Returns with error still empty, the sign for "no such prefab": Build then words its own
  // message and Resources::Load logs nothing.
  if (!std::filesystem::exists(path, ec)) return nullptr;
  auto d = ReadText(path, std::string(name), error);
  if (!d) return nullptr;
  st.prefabsBeingBuilt.emplace_back(name);
  GameObject* t = BuildTemplateQuietly(*d, error);
  // Taken off whether or not the build worked; a name left behind would be refused on every later
  // try. Only a good template is cached, so a corrected file is read on the next request.
  st.prefabsBeingBuilt.pop_back();
  if (t) st.prefabs[std::string(name)] = t;
  return t;
}
}  // namespace

// ---------------------------------------------------------------- scene manager

void SceneManager::SetAssetsRoot(const std::filesystem::path& root) { SM().assets = root; }
const std::filesystem::path& SceneManager::AssetsRoot() { return SM().assets; }
// Takes the names as given; Read runs each through ConfinedPath when its scene is asked for.
void SceneManager::SetBuildList(std::vector<std::string> names) { SM().buildList = std::move(names); }

bool SceneManager::LoadBuildList() {
  std::string error;
  if (LoadBuildList(error)) return true;
  Log::Error("{}", error);
  return false;
}

bool SceneManager::LoadBuildList(std::string& error) {
  auto path = SM().assets / "scenes" / "build.json";
  FileBytes file = ReadFileCapped(path, kMaxBuildListBytes);
  if (!file) {
    error = fmt::format("{}: cannot read the build list: {}", path.string(), file.reason);
    return false;
  }
  json j;
  if (!ReadJson(*file.bytes, path.string(), j, error)) return false;
  try {
    if (!j.is_array()) throw std::runtime_error("got " + std::string(j.type_name()));
    std::vector<std::string> names;
    for (auto& n : j) {
      std::string why;
      if (!n.is_string()) throw std::runtime_error("got " + Excerpt(n));
      if (ConfinedPath(SM().assets / "scenes", n.get_ref<const std::string&>(), ".json", why).empty())
        throw std::runtime_error(why);
      names.push_back(n.get<std::string>());
    }
    SM().buildList = std::move(names);
    return true;
  } catch (const std::exception& e) {
    error = fmt::format("{}: the build list must be an array of scene names ({})", path.string(), e.what());
    return false;
  }
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(SM().buildList.size()); }

// An empty string stands for an index out of range, and the loaders that take an index treat it as
// a failure.
std::string SceneManager::SceneNameAt(int buildIndex) {
  auto& l = SM().buildList;
  return buildIndex >= 0 && buildIndex < static_cast<int>(l.size()) ? l[buildIndex] : std::string();
}

// The first match wins if a name is listed twice; -1 means it is not listed.
int SceneManager::BuildIndexOf(std::string_view name) {
  auto& l = SM().buildList;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  return -1;
}

// Common path of all scene loads. A scene must be in the build list even if its file exists; each
// failure is logged on the way, so callers only test for null.
std::shared_ptr<const SceneData> SceneManager::Read(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
    return nullptr;
  }
  std::string why;
  const auto path = ConfinedPath(SM().assets / "scenes", name, ".json", why);
  if (path.empty()) {
    Log::Error("Scene '{}' couldn't be loaded: {}", name, why);
    return nullptr;
  }
  auto d = SceneData::ReadFile(path, std::string(name));
  if (d) d->buildIndex = index;
  return d;
}

void SceneManager::LoadScene(std::string_view name) {
  if (auto d = Read(name)) Engine::Current().RequestSceneSwitch(d);
}

void SceneManager::LoadScene(int buildIndex) {
  std::string n = SceneNameAt(buildIndex);
  if (n.empty()) {
    Log::Error("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
               sceneCountInBuildSettings());
    return;
  }
  LoadScene(n);
}

// Reading and parsing happen within this call; what is handed to the engine together with op is
// the switch.
AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  auto d = Read(name);
  if (!d) {
    // A failed load gives a finished operation, not null, so a routine that awaits it is not left
    // waiting. Being done therefore does not mean the scene was loaded.
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  Engine::Current().RequestSceneSwitch(d, op);
  return op;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex) {
  std::string n = SceneNameAt(buildIndex);
  if (n.empty()) {
    Log::Error("Scene with build index {} couldn't be loaded", buildIndex);
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  return LoadSceneAsync(n);
}

// Switches within the call instead of requesting it; true only if the engine returned a scene.
bool SceneManager::LoadSceneNow(std::string_view name) {
  auto d = Read(name);
  return d && Engine::Current().SwitchToScene(*d) != nullptr;
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

// Returns the shared cached template, not a copy, so a change made to it shows in every later
// clone.
GameObject* Resources::Load(std::string_view name) {
  std::string error;
  return Logged(LoadPrefab(name, error), error);
}

}  // namespace engine
