#pragma once
// JSON for content files: bounded size and nesting, errors as SceneLoadError.
// nlohmann parses without recursion, but copying and dumping recurse; a depth cap keeps a
// hostile file from overflowing the stack later.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/scene/JsonTree.h"
#include "platform/scene/SceneLoadError.h"

namespace pw {

class JsonReader {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;
    static constexpr int kMaxDepth = 200;

    // Throws SceneLoadError naming file, with line and column for syntax errors.
    static nlohmann::json parse(std::string_view text, const std::string& file);

    // The errors parse throws, for other parsers of content files.
    static void checkSize(std::string_view text, const std::string& file);
    static SceneLoadError invalid(const std::string& file, std::string nlohmannWhat);
    static SceneLoadError tooDeep(const std::string& file);

    // JSON pointer of a member or an element below path ("/objects/2/fields/speed").
    static std::string child(const std::string& path, std::string_view key);
    static std::string child(const std::string& path, std::size_t index);

    // "a string \"fast\"", "an array", ...: what a value is, for error messages.
    static std::string describe(const nlohmann::json& value);
    static std::string describe(const JsonTree::Value& value);
};

}  // namespace pw
