/*
 * Turns JSON text into an nlohmann tree with every failure reported as a SceneLoadError, and
 * writes the paths and value descriptions that go into such messages. Parsing checks the size
 * first, then walks the text once to count nesting and find syntax errors, and only then walks it
 * again to build the tree. The error makers stand apart from parse so that JsonTree::parse gives
 * the same messages. JsonPath's text output is here too, because it shares its key escaping with
 * JsonReader::child.
 */
#include "platform/scene/JsonReader.h"

#include "platform/scene/JsonPath.h"
#include "platform/scene/SceneLoadError.h"

namespace pw {
namespace {

// A first pass that only counts nesting and catches syntax errors, so the tree is built only
// for input that is sound and shallow enough.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    // The parse stops with the same false return for both faults; these two members tell parse
    // which one it was.
    bool tooDeep = false;
    std::string syntaxError;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    // Keeps the message instead of throwing, and false ends the parse, so only the first error is
    // kept.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        syntaxError = e.what();
        return false;
    }

private:
    // Counts the new level before comparing: level 200 passes, level 201 returns false and ends
    // the parse. Nothing opens after that, so the flag cannot be set back to false.
    bool open() {
        tooDeep = ++depth_ > JsonReader::kMaxDepth;
        return !tooDeep;
    }
    bool close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

// "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag
SceneLoadError JsonReader::invalid(const std::string& file, std::string what) {
    // Text that holds no tag is passed on whole.
    const auto tag = what.find("] ");
    if (tag != std::string::npos) what.erase(0, tag + 2);
    return SceneLoadError(file, "", "invalid JSON: " + what);
}

SceneLoadError JsonReader::tooDeep(const std::string& file) {
    return SceneLoadError(file, "", "invalid JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
}

// The limit is inclusive: 16777216 bytes pass, one more throws.
void JsonReader::checkSize(std::string_view text, const std::string& file) {
    if (text.size() > kMaxBytes)
        throw SceneLoadError(file, "", "file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
}

nlohmann::json JsonReader::parse(std::string_view text, const std::string& file) {
    checkSize(text, file);
    try {
        DepthCheck check;
        // The result is not needed, since the handler's two members say how the pass ended.
        nlohmann::json::sax_parse(text.begin(), text.end(), &check);
        if (check.tooDeep) throw tooDeep(file);
        if (!check.syntaxError.empty()) throw invalid(file, check.syntaxError);
        // The plain tree builder: json::parse would also instantiate the callback builder, in
        // which g++ 12 at -O2 sees a false -Warray-bounds (with JSON_DIAGNOSTICS).
        nlohmann::json doc;
        // The true makes the builder throw on an error, which the catch below turns into a
        // SceneLoadError.
        nlohmann::detail::json_sax_dom_parser<nlohmann::json> build(doc, true);
        nlohmann::json::sax_parse(text.begin(), text.end(), &build);
        return doc;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond double range is an out_of_range error, not a parse_error.
        throw invalid(file, e.what());
    }
}

namespace {

// Escapes in a single pass, so the tilde written for a slash is not escaped again: the key "a/b~c"
// becomes "/a~1b~0c". An empty key still adds its slash.
void appendStep(std::string& out, std::string_view key) {
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

}  // namespace

// The path is taken as already escaped and copied unchanged; only the new key goes through
// appendStep.
std::string JsonReader::child(const std::string& path, std::string_view key) {
    std::string out = path;
    appendStep(out, key);
    return out;
}

// Reads through the parent pointers, so every path in the chain must still be alive here.
std::string JsonPath::str() const {
    std::string out;
    appendTo(out);
    return out;
}

// Parents write first, which puts the steps in reading order: "/objects", then 2, then "speed"
// gives "/objects/2/speed".
void JsonPath::appendTo(std::string& out) const {
    if (parent_) parent_->appendTo(out);
    switch (kind_) {
        case Kind::Text:
            out += text_;
            return;
        case Kind::Key:
            appendStep(out, text_);
            return;
        case Kind::Index:
            out += '/';
            out += std::to_string(index_);
            return;
    }
}

std::string JsonReader::child(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

// Containers are summed up rather than dumped, so a message stays short however large the value
// is.
std::string JsonReader::describe(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            // The limit counts bytes, not characters.
            if (s.size() <= 40) return "the string \"" + s + "\"";
            // Cut at a character boundary: never inside a UTF-8 sequence.
            size_t cut = 40;
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
            // If a two-byte character fills bytes 39 and 40, the cut moves back from 40 to 39 and
            // the whole character is dropped.
            return "the string \"" + s.substr(0, cut) + "...\"";
        }
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "the number " + v.dump();
        case nlohmann::json::value_t::array:
            return "an array of " + std::to_string(v.size());
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a " + std::string(v.type_name());
    }
}

// Containers must be handled before the call to scalar(), which returns null for them and would
// have them described as "null".
std::string JsonReader::describe(const JsonTree::Value& v) {
    if (v.is_array()) return "an array of " + std::to_string(v.size());
    if (v.is_object()) return "an object";
    return describe(v.scalar());
}

}  // namespace pw
