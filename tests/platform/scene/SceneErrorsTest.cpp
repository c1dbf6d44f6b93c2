// Bad content fails the load with the file, the JSON path and what was expected.
#include <gtest/gtest.h>

#include "SceneProbes.h"
#include "platform/core/World.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/SceneManager.h"

namespace pw::test {
namespace {

const char* kContent = PARKWAY_TEST_DATA "/scene";

// One text that must be refused and the report expected for it. The path leads from the root of
// the blamed file to the value at fault and is empty when the document as a whole is wrong. The
// file defaults to the name the test gives the text; it differs for faults that lie inside a
// template.
struct BadCase {
    const char* name;
    std::string text;
    std::string path;
    std::string detail;  // a part of the message
    std::string file = "scenes/bad.json";
};

// A scene of one object "X" with one ProbeKinds whose fields are given.
std::string kinds(const std::string& fields, const std::string& more = "") {
    // The fields are pasted in as raw JSON members, and more goes right after X in the objects
    // list, so it has to begin with a comma. For example, kinds(R"("sped": 1)") ends in "fields":
    // {"sped": 1}}]}]}.
    return R"({"objects": [{"name": "X", "components": [{"type": "ProbeKinds", "fields": {)" + fields + "}}]}" + more +
           "]}";
}
// A scene of "X" with a ProbeKinds binding, and "T" with a ProbeTarget.
std::string binding(const std::string& b) {
    // T stands after X in the list, so these bindings point to an object that comes later in the
    // file.
    return kinds(R"("onPress": [)" + b + "]", R"(, {"name": "T", "components": [{"type": "ProbeTarget"}]})");
}
// X is the first object and ProbeKinds its first component, hence the two zeros. Changing the
// layout in kinds() means changing this path too.
const std::string kFields = "/objects/0/components/0/fields";

// Paths name the most exact place there is. A bad list element is blamed by its index (counts/1),
// an unknown key by its own name (childs), and a missing key on the object that lacks it, so an
// object without a name gives /objects/0. An error inside a template carries the template's file
// and path, and its message adds where the scene used it. In the cycle the blame falls on
// cycle-b.json, whose child leads back to cycle-a.json.
std::vector<BadCase> badCases() {
    return {
        {"unknown type", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "unknown component type \"Nope\""},
        {"unknown field", kinds(R"("sped": 1)"), kFields + "/sped",
         "unknown field \"sped\" of ProbeKinds (fields: flag, count"},
        {"string for float", kinds(R"("speed": "fast")"), kFields + "/speed",
         "expected a number, got the string \"fast\""},
        {"float beyond float range", kinds(R"("speed": 3.5e38)"), kFields + "/speed",
         "expected a number within the float range (about -3.4e38 to 3.4e38), got the number 3.5e+38, beyond it"},
        {"int too large", kinds(R"("count": 3000000000)"), kFields + "/count", "expected a 32-bit integer"},
        {"fraction for int", kinds(R"("count": 1.5)"), kFields + "/count", "expected a 32-bit integer"},
        {"number for bool", kinds(R"("flag": 1)"), kFields + "/flag", "expected true or false"},
        {"unknown enum name", kinds(R"("mode": "Flying")"), kFields + "/mode",
         "\"Flying\" is not a value of ProbeMode (values: Idle, Driving, Parked)"},
        {"undeclared enum number", kinds(R"("mode": 3)"), kFields + "/mode", "3 is not a value of ProbeMode"},
        {"short vector", kinds(R"("v3": [1, 2])"), kFields + "/v3", "expected an array of 3 numbers"},
        {"bad colour", kinds(R"("tint": "#12345")"), kFields + "/tint", "expected a colour"},
        {"bad list element", kinds(R"("counts": [1, "x"])"), kFields + "/counts/1", "expected a 32-bit integer"},
        {"object for list", kinds(R"("counts": {})"), kFields + "/counts", "expected a list, each element an integer"},
        {"unknown root in path", kinds(R"("object": {"ref": "Nowhere/Child"})"), kFields + "/object/ref",
         "no object named \"Nowhere\" at the top of this file"},
        {"unknown child in path", kinds(R"("object": {"ref": "X/Missing"})"), kFields + "/object/ref",
         "no object named \"Missing\" under X"},
        {"empty path step", kinds(R"("object": {"ref": "X//Y"})"), kFields + "/object/ref", "has an empty step"},
        {"ambiguous path", kinds(R"("object": {"ref": "Twin"})", R"(, {"name": "Twin"}, {"name": "Twin"})"),
         kFields + "/object/ref", "2 objects named \"Twin\""},
        {"string for reference", kinds(R"("object": "X")"), kFields + "/object", "expected null, {\"ref\": \"path\"}"},
        {"both ref and template", kinds(R"("object": {"ref": "X", "template": "prefabs/wheel.json"})"),
         kFields + "/object", "exactly one of \"ref\""},
        {"object lacks the component", kinds(R"("target": {"ref": "X"})"), kFields + "/target",
         "object \"X\" has no ProbeTarget component"},
        {"component of the wrong type", kinds(R"("target": {"ref": "X", "type": "ProbeKinds"})"),
         kFields + "/target/type", "the field holds a ProbeTarget, and a ProbeKinds is not one"},
        {"unknown operation", binding(R"({"target": {"ref": "T", "type": "ProbeTarget"}, "operation": "Pong"})"),
         kFields + "/onPress/0/operation", "ProbeTarget has no operation \"Pong\" (operations: Ping, PingBy)"},
        {"missing int argument", binding(R"({"target": {"ref": "T", "type": "ProbeTarget"}, "operation": "PingBy"})"),
         kFields + "/onPress/0", "operation PingBy of ProbeTarget takes an int \"argument\""},
        {"argument for an operation without one",
         binding(R"({"target": {"ref": "T", "type": "ProbeTarget"}, "operation": "Ping", "argument": 3})"),
         kFields + "/onPress/0/argument", "operation Ping of ProbeTarget takes no argument"},
        {"binding without type", binding(R"({"target": {"ref": "T"}, "operation": "Ping"})"),
         kFields + "/onPress/0/target", "add \"type\""},
        {"unknown clip", kinds(R"("clip": "boom")"), kFields + "/clip", "unknown clip \"boom\""},
        {"unknown texture", kinds(R"("texture": "sky")"), kFields + "/texture", "unknown texture \"sky\""},
        {"unknown tag", R"({"objects": [{"name": "X", "tag": "Enemy"}]})", "/objects/0/tag",
         "unknown tag \"Enemy\" (tags in project.json: Untagged, Player, GameController)"},
        {"unknown layer", R"({"objects": [{"name": "X", "layer": "Water"}]})", "/objects/0/layer",
         "unknown layer \"Water\""},
        {"layer out of range", R"({"objects": [{"name": "X", "layer": 40}]})", "/objects/0/layer",
         "layer number 0 to 31"},
        {"misspelt key", R"({"objects": [{"name": "X", "childs": []}]})", "/objects/0/childs",
         "unknown key \"childs\""},
        {"missing name", R"({"objects": [{"tag": "Player"}]})", "/objects/0", "missing \"name\""},
        {"slash in name", R"({"objects": [{"name": "a/b"}]})", "/objects/0/name", "contains '/'"},
        {"missing template", kinds(R"("prefab": {"template": "prefabs/none.json"})"), kFields + "/prefab/template",
         "template file prefabs/none.json does not exist"},
        {"template outside the content", kinds(R"("prefab": {"template": "prefabs/../../project.json"})"),
         kFields + "/prefab/template", "leaves the content folder"},
        {"absolute template", kinds(R"("prefab": {"template": "/etc/hostname"})"), kFields + "/prefab/template",
         "must be relative"},
        {"override of a missing component",
         R"({"objects": [{"instance": "prefabs/car.json", "overrides": [{"type": "ProbeOther", "fields": {}}]}]})",
         "/objects/0/overrides/0/type", "has no ProbeOther"},
        {"override path not in the template",
         R"({"objects": [{"instance": "prefabs/car.json", "overrides": [{"path": "Car/Nope", "type": "ProbeTarget"}]}]})",
         "/objects/0/overrides/0/path", "no object named \"Nope\" under Car in prefabs/car.json"},
        {"error inside a template", R"({"objects": [{"instance": "prefabs/bad-field.json"}]})",
         "/objects/0/components/0/fields/speed",
         "expected a number, got the string \"fast\" (used by scenes/bad.json at /objects/0/instance)",
         "prefabs/bad-field.json"},
        {"template that contains itself", R"({"objects": [{"instance": "prefabs/cycle-a.json"}]})",
         "/objects/0/children/0/instance",
         "contains itself: prefabs/cycle-a.json -> prefabs/cycle-b.json -> prefabs/cycle-a.json",
         "prefabs/cycle-b.json"},
        {"syntax error", "{\n  \"objects\": [\n    {\"name\": }\n  ]\n}", "",
         "invalid JSON: parse error at line 3, column 14"},
        {"too deeply nested", std::string(300, '[') + std::string(300, ']'), "", "nested deeper than 200 levels"},
        {"larger than the cap", std::string(JsonReader::kMaxBytes + 1, ' '), "", "file is larger than 16 MiB"},
        {"not an object", "[]", "", "expected an object with \"objects\""},
        {"missing objects", "{}", "", "missing \"objects\""},
    };
}

TEST(SceneErrors, NameFilePathAndExpectation) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so the checks for no roots and no active scene cannot be
        // upset by the case before.
        World world;
        SceneManager& scenes = world.system<SceneManager>();
        // The scene text is handed over directly, but the cases still need the content folder: the
        // tags, clips, textures and prefabs they name are looked up there.
        scenes.setContentRoot(kContent);
        try {
            scenes.buildSceneNow(c.text, "scenes/bad.json", 3);
            // Reached when nothing was thrown. ADD_FAILURE does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.jsonPath(), c.path);
            // detail() is compared by a part of its text, so a case states what matters and leaves
            // the rest of the wording free. The message is printed when the part is not found.
            EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.detail();
            const std::string what = e.what();
            // With a start position of 0, rfind can match at the very beginning and nowhere else,
            // so a result of 0 means that what() opens with the file name.
            EXPECT_EQ(what.rfind(c.file, 0), 0u) << what;
            EXPECT_NE(what.find(c.path), std::string::npos) << what;
        }
        // Nothing of the bad scene was built.
        EXPECT_TRUE(world.roots().empty());
        // -1 stands for no active scene: the index 3 passed to buildSceneNow must not be taken
        // over when the build fails.
        EXPECT_EQ(world.activeScene(), -1);
    }
}

TEST(SceneErrors, BadProjectFileIsRefused) {
    // Each text breaks one rule, so the path can point at one place. A tag list without Untagged
    // is blamed as a whole (/tags), a repeated tag at its second copy (/tags/1), and an unknown
    // key by its name (/colours). For fixedDeltaTime it is not enough to be above 0, since 1e-30
    // and 0.0009 are refused as well.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"tags": ["Player"], "build": ["a.json"]})", "/tags"},
        {R"({"tags": ["Untagged"], "build": []})", "/build"},
        {R"({"tags": ["Untagged"], "build": ["../a.json"]})", "/build/0"},
        {R"({"tags": ["Untagged", "Untagged"], "build": ["a.json"]})", "/tags/1"},
        {R"({"tags": ["Untagged"], "build": ["a.json"], "fixedDeltaTime": 0})", "/fixedDeltaTime"},
        {R"({"tags": ["Untagged"], "build": ["a.json"], "fixedDeltaTime": 1e-30})", "/fixedDeltaTime"},
        {R"({"tags": ["Untagged"], "build": ["a.json"], "fixedDeltaTime": 0.0009})", "/fixedDeltaTime"},
        {R"({"tags": ["Untagged"], "build": ["a.json"], "clips": {"x": -1}})", "/clips/x"},
        {R"({"tags": ["Untagged"], "build": ["a.json"], "layers": [1]})", "/layers/0"},
        {R"({"tags": ["Untagged"], "build": ["a.json"], "colours": []})", "/colours"},
    };
    for (const auto& [text, path] : cases) {
        SCOPED_TRACE(text);
        try {
            // Works on the text alone, without a World or a content folder. The result is dropped
            // because only the exception matters here.
            ProjectSettings::parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const SceneLoadError& e) {
            // parse() is given no file name, so project.json has to come from the parser itself.
            EXPECT_EQ(e.file(), "project.json");
            EXPECT_EQ(e.jsonPath(), path);
        }
    }
}

// Long strings are cut in messages, never inside a UTF-8 character.
TEST(SceneErrors, QuotedStringsAreCutAtACharacterBoundary) {
    // A quoted string keeps at most 40 bytes. With 39 letters in front, the next character starts
    // at byte 39, the last one that fits, so a character of two or three bytes would be split.
    const std::string head(39, 'a');
    // The first two cases drop the split character whole and keep 39 bytes. In the third, b fills
    // byte 39 and the 4-byte character starts at byte 40, right at the cut, so 40 bytes stay. The
    // last shows the plain limit: 41 letters become 40.
    const std::pair<std::string, std::string> cases[] = {
        {head + "\xC3\xA9" + "tail", "the string \"" + head + "...\""},            // 2-byte character at byte 39
        {head + "\xE2\x82\xAC" + "tail", "the string \"" + head + "...\""},        // 3-byte character
        {head + "b" + "\xF0\x9F\x9A\x97", "the string \"" + head + "b...\""},  // cut right before it
        {std::string(41, 'a'), "the string \"" + std::string(40, 'a') + "...\""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonReader::describe(nlohmann::json(text)), expected);
    }
}

TEST(SceneErrors, MissingContentFolderOrSceneFileIsRefused) {
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    EXPECT_THROW(scenes.setContentRoot(PARKWAY_TEST_DATA "/no-such-folder"), SceneLoadError);
    // A refused folder is not remembered, so the calls below run with no content root at all.
    EXPECT_TRUE(scenes.contentRoot().empty());
    // The error is there without a step, so the request was refused inside the call. The handle is
    // dropped at the end of this statement, yet takeError() can still report the failure.
    EXPECT_TRUE(scenes.loadSceneAsync(0)->error());
    ASSERT_TRUE(scenes.takeError());
    // loadTemplate() returns a reference and has no handle to carry an error, so it reports by
    // throwing.
    EXPECT_THROW(scenes.loadTemplate("prefabs/wheel.json"), SceneLoadError);
}

}  // namespace
}  // namespace pw::test
