// The compact tree scene files are parsed into holds what nlohmann::json would, in the same
// order, and refuses what JsonReader refuses with the same message.
#include <gtest/gtest.h>

#include "platform/scene/JsonReader.h"
#include "platform/scene/JsonTree.h"

namespace pw::test {
namespace {

// The tree back as nlohmann::json, members in the order the tree gives them.
nlohmann::ordered_json rebuilt(const JsonTree::Value& v) {
    if (v.is_array()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (size_t i = 0; i < v.size(); ++i) out.push_back(rebuilt(v[i]));
        return out;
    }
    if (v.is_object()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto& [key, value] : v.items()) {
            EXPECT_EQ(&v[key], &value) << key;  // find() reaches every member
            out[key] = rebuilt(value);
        }
        return out;
    }
    return nlohmann::ordered_json::parse(v.scalar().dump());
}

TEST(JsonTree, HoldsWhatNlohmannHoldsInItsOrder) {
    const char* docs[] = {
        "3",
        "null",
        R"("é and \u00e9 and \n")",
        "[]",
        "{}",
        R"({"b": 1, "a": [true, false, null], "c": {"z": -5, "y": 18446744073709551615, "x": 2.5e-3}})",
        // repeated keys: the last value wins, in the first key's place in key order
        R"({"k": 1, "a": 2, "k": {"inner": [1, {"k": 3, "k": 4}]}, "//": "comment"})",
        R"([[[[]]], {"": 0}, -0, 1e300, "x"])",
    };
    for (const char* text : docs) {
        const JsonTree tree = JsonTree::parse(text, "t.json");
        // nlohmann::json keeps members in a std::map, so its dump is in key order.
        EXPECT_EQ(rebuilt(tree.root()).dump(), nlohmann::json::parse(text).dump()) << text;
    }
}

TEST(JsonTree, ReadsValuesAndMisses) {
    const JsonTree tree = JsonTree::parse(R"({"n": 7, "f": 1.5, "s": "hi", "b": true, "list": [1, 2]})", "t.json");
    const JsonTree::Value& r = tree.root();
    EXPECT_EQ(r["n"].number<int64_t>(), 7);
    EXPECT_TRUE(r["n"].is_number_integer());
    EXPECT_FALSE(r["f"].is_number_integer());
    EXPECT_EQ(r["f"].number<float>(), 1.5f);
    EXPECT_EQ(r["s"].string(), "hi");
    EXPECT_TRUE(r["b"].boolean());
    EXPECT_EQ(r["list"].size(), 2u);
    EXPECT_EQ(r["list"][1].number<int>(), 2);
    EXPECT_FALSE(r.contains("missing"));
    EXPECT_TRUE(r["missing"].is_null());
    EXPECT_EQ(r["list"].find("n"), nullptr);  // an array has no members
    EXPECT_EQ(JsonReader::describe(r["list"]), "an array of 2");
    EXPECT_EQ(JsonReader::describe(r["f"]), "the number 1.5");
    EXPECT_EQ(JsonReader::describe(r), "an object");
}

TEST(JsonTree, RefusesWhatJsonReaderRefusesWithTheSameMessage) {
    const std::string deep = std::string(JsonReader::kMaxDepth + 1, '[') + std::string(JsonReader::kMaxDepth + 1, ']');
    const std::string justDeepEnough = std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']');
    const std::string bad[] = {"",         "{",          R"({"a": })", "[1, 2,]", "{\"a\": 1} x", "1e999",
                               "[1e400]", "tru",        deep,       std::string(JsonReader::kMaxBytes + 1, ' ')};
    for (const std::string& text : bad) {
        std::string expected, got;
        try {
            JsonReader::parse(text, "t.json");
        } catch (const SceneLoadError& e) {
            expected = e.what();
        }
        try {
            JsonTree::parse(text, "t.json");
        } catch (const SceneLoadError& e) {
            got = e.what();
        }
        EXPECT_FALSE(expected.empty()) << text.substr(0, 20);
        EXPECT_EQ(got, expected) << text.substr(0, 20);
    }
    EXPECT_NO_THROW(JsonTree::parse(justDeepEnough, "t.json"));
}

}  // namespace
}  // namespace pw::test
