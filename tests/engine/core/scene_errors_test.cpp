// Bad scene files: each fault gives one error that names the file, the object and the field, loads
// nothing, and leaves the running scene as it was.
#include <cctype>

#include "CoreTestKit.h"
#include "SceneFolder.h"
#include "engine/core/Scene.h"

using namespace engine;
using core_test::Journal;
using core_test::Probe;

namespace {

// Feeds faulty scene text, prefabs and scene files to the loader and checks both the error text
// and what is left standing afterwards. SetUp puts a good scene with one probe in place, and the
// tests then load something bad on top of it. Most faults sit in a table that drives one
// parameterised test, while the plain tests cover large values, nesting across prefabs and loads
// by name. The checks read shared state, namely the captured log, the callback journal and the
// handle to the running object, so the first two have to be emptied after the good scene has
// started.
class SceneErrorsTest : public core_test::CoreTest {
 protected:
  void SetUp() override {
    // A fatal assert, because the later checks compare against this scene; gtest skips the test
    // body when SetUp fails this way.
    ASSERT_NE(t.LoadSceneText(R"({"objects": [{"name": "Running", "components": [{"type": "Probe"}]}]})", "Good"),
              nullptr);
    running = GameObject::Find("Running");
    // One frame lets the probe get its first callbacks, so they land in the journal before it is
    // cleared and do not count against a bad file.
    t.Frames(1);
    Journal().clear();
    Log::ClearCaptured();
  }
  // Turns false once the object is destroyed, so it tells survival from a replacement of the same
  // name, which a search by name could not.
  Ref<GameObject> running;
};

struct BadFile {
  // Also becomes the test's name with punctuation and spaces replaced, so two rows must not differ
  // in those alone: gtest needs unique names.
  const char* fault;
  std::string json;
  // Searched for as plain substrings of the one error, in no fixed order.
  std::vector<std::string> mentions;  // besides the file name
};

// gtest finds this through argument-dependent lookup, so it has to live in the namespace of
// BadFile; without it a failing row would be printed as raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.fault; }

// A probe in every file shows whether anything of the file was created.
const BadFile kBadFiles[] = {
    {"syntax error",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},,]})",
     {"Bad.json:1:", "syntax error"}},
    {"syntax error on a later line",
     "{\"objects\": [\n  {\"name\": \"A\"\n  {\"name\": \"B\"}\n]}",
     {"Bad.json:3:"}},
    {"not a scene", R"([1, 2, 3])", {"objects"}},
    {"unknown component type",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}],
                      "children": [{"name": "B", "components": [{"type": "Rocket"}]}]}]})",
     {"object 'A/B'", "'Rocket'", "unknown component type"}},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "sped": 3}]}]})",
     {"object 'A'", "component 'Holder'", "field 'sped'", "unknown field"}},
    {"unknown object key",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}], "colour": "red"}]})",
     {"object 'A'", "'colour'", "unknown key"}},
    {"dangling reference",
     R"({"objects": [{"name": "A", "id": 1, "components": [{"type": "Probe"}]},
                     {"name": "B", "components": [{"type": "Holder", "target": {"ref": 99}}]}]})",
     {"object 'B'", "component 'Holder'", "field 'target'", "99"}},
    {"dangling reference in a list",
     R"({"objects": [{"name": "A", "id": 1, "components": [{"type": "Probe"}, {"type": "Holder", "targets": [{"ref": 1}, {"ref": 5}]}]}]})",
     {"object 'A'", "field 'targets[1]'", "5"}},
    {"reference to the wrong kind",
     R"({"objects": [{"name": "A", "id": 1, "components": [{"type": "Holder", "probe": {"ref": 1}}]},
                     {"name": "P", "components": [{"type": "Probe"}]}]})",
     {"object 'A'", "field 'probe'", "Probe"}},
    {"event target without the handler",
     R"({"objects": [{"name": "A", "id": 1, "components": [{"type": "Probe"}]},
                     {"name": "B", "components": [{"type": "Holder", "onFire": [{"target": {"ref": 1}, "handler": "Explode"}]}]}]})",
     {"object 'B'", "field 'onFire[0]'", "Explode"}},
    {"string for a number",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "speed": "fast"}]}]})",
     {"object 'A'", "field 'speed'", "number"}},
    {"fraction for a whole number",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "count": 2.5}]}]})",
     {"field 'count'", "whole number"}},
    {"number for a flag",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "flag": 1}]}]})",
     {"field 'flag'", "true or false"}},
    {"short vector",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "offset": [1, 2]}]}]})",
     {"field 'offset'", "3 numbers"}},
    {"bad position",
     R"({"objects": [{"name": "A", "position": "here", "components": [{"type": "Probe"}]}]})",
     {"object 'A'", "field 'position'"}},
    {"bad colour",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "tint": "#12345"}]}]})",
     {"field 'tint'", "colour"}},
    {"wrong element in a list",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "values": [1, "two"]}]}]})",
     {"field 'values[1]'"}},
    {"id used twice",
     R"({"objects": [{"name": "A", "id": 4, "components": [{"type": "Probe"}]}, {"name": "B", "id": 4}]})",
     {"object 'B'", "id 4"}},
    {"layer out of range",
     R"({"objects": [{"name": "A", "layer": 40, "components": [{"type": "Probe"}]}]})",
     {"object 'A'", "field 'layer'"}},
    {"unknown prefab",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}, {"prefab": "Nothing", "name": "N"}]})",
     {"object 'N'", "'Nothing'"}},
    {"object that is not an object",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}, 42]})",
     {"42"}},
    {"override of a missing component",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}],
                      "overrides": [{"component": "Holder", "field": "speed", "value": 1}]}]})",
     {"object 'A'", "Holder"}},
    // Numbers and texts beyond what their field holds.
    {"number beyond a double",
     R"({"objects": [{"name": "A", "position": [1e400, 0, 0], "components": [{"type": "Probe"}]}]})",
     {"Bad.json:1:", "1e400"}},
    {"flipped exponent bit", "{\"objects\": [{\"name\": \"A\",\n \"scale\": [1.1e38125, 1, 1]}]}",
     {"Bad.json:2:", "1.1e38125"}},
    {"whole number beyond 32 bits that wraps into the layer range",
     R"({"objects": [{"name": "A", "layer": 4294967301, "components": [{"type": "Probe"}]}]})",
     {"object 'A'", "field 'layer'", "out of range"}},
    {"whole number beyond 64 bits",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "count": 18446744073709551615}]}]})",
     {"field 'count'", "out of range"}},
    {"negative whole number beyond 32 bits",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "values": [1, -2147483649]}]}]})",
     {"field 'values[1]'", "out of range"}},
    {"number beyond a float",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "speed": 3.5e38}]}]})",
     {"object 'A'", "component 'Holder'", "field 'speed'", "32-bit float"}},
    {"vector element beyond a float",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "offset": [0, -1e39, 0]}]}]})",
     {"field 'offset'", "32-bit float"}},
    {"position beyond a float",
     R"({"objects": [{"name": "A", "position": [0, 0, 1e300], "components": [{"type": "Probe"}]}]})",
     {"object 'A'", "field 'position'"}},
    {"NUL byte hiding the rest of a text",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder", "text": "ok\u0000garbage"}]}]})",
     {"field 'text'", "NUL"}},
    {"NUL byte in a name", R"({"objects": [{"name": "A\u0000B", "components": [{"type": "Probe"}]}]})", {"NUL"}},
    {"event argument beyond 32 bits",
     R"({"objects": [{"name": "A", "id": 1, "components": [{"type": "Probe"}, {"type": "Holder",
        "onFire": [{"target": {"ref": 1}, "handler": "Add", "arg": 4294967296}]}]}]})",
     {"field 'onFire[0]'", "4294967296"}},
    {"nesting past the limit", "{\"objects\": [" + std::string(300, '[') + std::string(300, ']') + "]}",
     {"nested deeper than 256"}},
};

// WithParamInterface adds the parameter to a fixture that is already a plain test class, so one
// SetUp serves both the TEST_F and the TEST_P cases.
class BadSceneFile : public SceneErrorsTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFile, GivesOneClearErrorAndLoadsNothing) {
  // The numeric rows are chosen to catch silent narrowing. The layer 4294967301 is 2^32 + 5, so
  // cutting it to 32 bits would give 5, a valid layer; the range check has to see the full value.
  const BadFile& bad = GetParam();
  // Object count and active scene are taken before the load, so the test compares the engine with
  // itself and needs no fixed numbers.
  size_t objects = E().objectCount();
  Scene* before = SceneManager::GetActiveScene();

  EXPECT_EQ(t.LoadSceneText(bad.json, "Bad"), nullptr);

  // Fatal, because the text is searched as one message below; with two errors the fragments could
  // come from different ones.
  ASSERT_EQ(ErrorCount(), 1u) << Errors();
  std::string error = Errors();
  EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
  // For the row 'unknown component type' the error must hold object 'A/B', the path from the root
  // object down to the child at fault, as well as 'Rocket'.
  for (const auto& m : bad.mentions) EXPECT_NE(error.find(m), std::string::npos) << "missing \"" << m << "\" in " << error;

  // Has to come before the next frame, because from then on the running probe writes to the
  // journal again.
  EXPECT_TRUE(Journal().empty()) << "no callbacks for anything of the file";
  EXPECT_EQ(E().objectCount(), objects);
  EXPECT_EQ(SceneManager::GetActiveScene(), before);
  EXPECT_TRUE(running);
  // Where a row names an object A, finding it here would mean that part of the file was kept.
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  t.Frames(1);
  // An exact list, so it fails both when the running probe has stopped and when a probe from the
  // file has joined in.
  EXPECT_EQ(core_test::Entries({":Update", ":LateUpdate"}), (std::vector<std::string>{"Running:Update", "Running:LateUpdate"}))
      << "the running scene goes on, nothing of the file does";
}

INSTANTIATE_TEST_SUITE_P(Faults, BadSceneFile, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                           std::string n;
                           // gtest accepts only letters, digits and underscores here, so 'string
                           // for a number' becomes string_for_a_number. The cast is needed because
                           // isalnum is undefined for negative char values other than EOF.
                           for (const char* c = info.param.fault; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

// An error quotes a short excerpt of the bad value, never all of it.
TEST_F(SceneErrorsTest, ErrorsQuoteAShortExcerptOfALargeValue) {
  // The wide case: a list of the numbers 0 to 99999, about 689,000 characters, placed where an
  // object belongs.
  std::string big = "[";
  for (int i = 0; i < 100000; ++i) big += (i ? ", " : "") + std::to_string(i);
  big += "]";
  // The deep case: 120 brackets stay under the nesting limit of 256, so depth is not the fault
  // here, and the long text sits at the very bottom.
  const std::string nested = std::string(120, '[') + "\"" + std::string(5000, 'x') + "\"" + std::string(120, ']');
  for (const std::string& value : {big, nested}) {
    // Without this the error of the first value would be counted again for the second.
    Log::ClearCaptured();
    EXPECT_EQ(t.LoadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}, )" + value + "]}", "Bad"),
              nullptr);
    ASSERT_EQ(ErrorCount(), 1u) << Errors().substr(0, 500);
    // The bound covers the whole message, excerpt included, while even the shorter value has 5242
    // characters.
    EXPECT_LT(Errors().size(), 200u) << Errors().substr(0, 500);
    EXPECT_NE(Errors().find("..."), std::string::npos) << Errors();
  }
}

// Prefabs within prefabs count towards the same nesting limit as the levels of one file.
TEST_F(SceneErrorsTest, PrefabsNestedPastTheLimitGiveOneError) {
  core_test::SceneFolder folder;
  // Wraps inner in a chain of objects, each the only child of the one before, by writing all
  // openings, then inner, then as many closings. chain(2, X) gives L holding L holding X, and with
  // 0 levels inner comes back unchanged. Each level opens two brackets, one for the object and one
  // for its list of children.
  auto chain = [](int levels, const std::string& inner) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "L", "children": [)";
    s += inner;
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
  };
  // By brackets each of these files reaches depth 203: two for the outer object and list, 200 for
  // the levels and one for the innermost object. None passes 256 by itself, so the error has to
  // come from adding the files up.
  folder.Prefab("Deep2", R"({"objects": [)" + chain(100, R"({"name": "End"})") + "]}");
  folder.Prefab("Deep1", R"({"objects": [)" + chain(100, R"({"prefab": "Deep2"})") + "]}");
  EXPECT_EQ(t.LoadSceneText(R"({"objects": [)" + chain(100, R"({"prefab": "Deep1"})") + "]}", "Bad"), nullptr);
  ASSERT_EQ(ErrorCount(), 1u) << Errors().substr(0, 500);
  EXPECT_NE(Errors().find("nested deeper than 256"), std::string::npos) << Errors().substr(0, 500);
  // The scene text alone is within the limit, so the message must also name the prefab through
  // which it was passed.
  EXPECT_NE(Errors().find("Deep1"), std::string::npos) << Errors().substr(0, 500);

  // Within the limit the same shape loads.
  Log::ClearCaptured();
  // By brackets this is 2 + 120 + 1 = 123 levels, and the scene below has as many, so the two
  // together reach 246 and stay just under 256.
  folder.Prefab("Short", R"({"objects": [)" + chain(60, R"({"name": "End"})") + "]}");
  EXPECT_NE(t.LoadSceneText(R"({"objects": [)" + chain(60, R"({"prefab": "Short"})") + "]}", "Fine"), nullptr)
      << Errors().substr(0, 500);
}

// A bad file asked for by name, at the end of the frame: the running scene stays.
TEST_F(SceneErrorsTest, AFailedSwitchLeavesTheRunningSceneIntact) {
  core_test::SceneFolder folder;
  // Both names are in the build list, so the loads get as far as the files. Broken is valid JSON
  // with a flag where speed needs a number; AlsoBroken does not parse at all.
  folder.BuildList(R"(["Broken", "AlsoBroken"])");
  folder.Scene("Broken", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": true}]}]})");
  folder.Scene("AlsoBroken", R"({"objects": [{"name": "A" ]})");
  ASSERT_TRUE(SceneManager::LoadBuildList());

  SceneManager::LoadScene("Broken");
  // LoadScene gives no result to check, so the outcome is read from the log after the frame that
  // carries out the request.
  t.Frames(1);
  EXPECT_EQ(ErrorCount(), 1u) << Errors();
  EXPECT_TRUE(Log::Contains("Broken.json"));
  EXPECT_TRUE(running);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Good");

  Log::ClearCaptured();
  AsyncOperationPtr op = SceneManager::LoadSceneAsync("AlsoBroken");
  // An unheld background load of a good scene needs at most two frames, so three leave room for
  // the failure to show.
  t.Frames(3);
  EXPECT_EQ(ErrorCount(), 1u) << Errors();
  EXPECT_TRUE(op->isDone) << "a failed background load still ends";
  EXPECT_TRUE(running);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Good");
  // The immediate form reports the failure through its return value, with no frame in between.
  EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
  EXPECT_TRUE(running);
}

}  // namespace
