#include "platform/scene/JsonReader.h"

#include "platform/scene/SceneLoadError.h"

namespace pw {
namespace {
struct TooDeep {};
}  // namespace

nlohmann::json JsonReader::parse(std::string_view text, const std::string& file) {
    if (text.size() > kMaxBytes)
        throw SceneLoadError(file, "", "file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
    auto limit = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using E = nlohmann::json::parse_event_t;
        if ((event == E::object_start || event == E::array_start) && depth >= kMaxDepth) throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), limit);
    } catch (const TooDeep&) {
        throw SceneLoadError(file, "", "invalid JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number beyond double range (out_of_range.406, not a parse_error).
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag
        std::string what = e.what();
        const auto tag = what.find("] ");
        if (tag != std::string::npos) what.erase(0, tag + 2);
        throw SceneLoadError(file, "", "invalid JSON: " + what);
    }
}

std::string JsonReader::child(const std::string& path, std::string_view key) {
    std::string out = path;
    out += '/';
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string JsonReader::child(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

std::string JsonReader::describe(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            return "the string \"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
        }
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "the number " + v.dump();
        case nlohmann::json::value_t::array: return "an array of " + std::to_string(v.size());
        case nlohmann::json::value_t::object: return "an object";
        default: return "a " + std::string(v.type_name());
    }
}

}  // namespace pw
