/*
 * Reads the project's JSON object into settings and answers lookups on them by name or index. Each
 * known key checks its value's type and range and fills its own member; the first fault throws a
 * SceneLoadError with the path of the bad value. Rules that concern a missing key or entry can
 * only be tested after the loop, and the layer list is padded last. The lookups only read what
 * parse stored.
 */
#include "platform/scene/ProjectSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/scene/ContentFiles.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/SceneLoadError.h"

namespace pw {
namespace {

using nlohmann::json;

// Holds the file name by reference, so it must not outlive the string passed to parse.
struct Reader {
    const std::string& file;

    // Never returns, so the code after a failed check may use the value as if the check had
    // passed.
    [[noreturn]] void fail(const std::string& path, const std::string& detail) const {
        throw SceneLoadError(file, path, detail);
    }
    // The result refers into the document, so callers copy it into the settings. The type test
    // comes first because get_ref would otherwise throw nlohmann's own exception, without file or
    // path.
    const std::string& name(const json& v, const std::string& path, const char* what) const {
        if (!v.is_string()) fail(path, std::string("expected ") + what + ", got " + JsonReader::describe(v));
        return v.get_ref<const std::string&>();
    }
    // Call this before adding the name, or it would find itself. Empty names may repeat, since
    // several layers can be unused.
    void unique(const std::vector<std::string>& seen, const std::string& n, const std::string& path) const {
        if (!n.empty() && std::find(seen.begin(), seen.end(), n) != seen.end())
            fail(path, "\"" + n + "\" is listed twice");
    }
};

}  // namespace

ProjectSettings ProjectSettings::parse(std::string_view text, const std::string& file) {
    const json doc = JsonReader::parse(text, file);
    const Reader r{file};
    if (!doc.is_object()) r.fail("", "expected an object, got " + JsonReader::describe(doc));
    ProjectSettings s;
    // nlohmann keeps members sorted by key, so with several faults the one reported follows key
    // order, not file order. A repeated key arrives once, with its last value.
    for (const auto& [key, v] : doc.items()) {
        const std::string path = JsonReader::child("", key);
        // Such keys serve as comments, and their values are not checked at all.
        if (key.starts_with("//")) continue;
        if (key == "fixedDeltaTime") {
            // The 0 only stands in for a value that is not a number; the type test below rejects
            // it.
            const double d = v.is_number() ? v.get<double>() : 0;
            // Below a millisecond a frame would run thousands of fixed steps (1e-30 never ends).
            if (!v.is_number() || !std::isfinite(d) || static_cast<float>(d) < World::kMinFixedDeltaTime ||
                d > World::kMaxFixedDeltaTime)
                r.fail(path, "expected a step in seconds from 0.001 to 1, got " + JsonReader::describe(v));
            // The lower bound was tested on this same rounded float, the upper bound on the
            // double.
            s.fixedDeltaTime_ = static_cast<float>(d);
        } else if (key == "tags") {
            if (!v.is_array()) r.fail(path, "expected an array of tag names, got " + JsonReader::describe(v));
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string p = JsonReader::child(path, i);
                const std::string& t = r.name(v[i], p, "a tag name");
                // Needed here because unique lets empty names through.
                if (t.empty()) r.fail(p, "a tag name is empty");
                r.unique(s.tags_, t, p);
                s.tags_.push_back(t);
            }
        } else if (key == "layers") {
            // The size test also makes the resize at the end one that can only grow the list.
            if (!v.is_array() || v.size() > kLayerCount)
                r.fail(path,
                       "expected an array of at most 32 layer names (index = layer number, \"\" for unused), got " +
                           JsonReader::describe(v));
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string p = JsonReader::child(path, i);
                const std::string& l = r.name(v[i], p, "a layer name");
                r.unique(s.layers_, l, p);
                // Empty names are stored too, so that position stays equal to layer number: in
                // ["Default", "", "Water"], "Water" is layer 2.
                s.layers_.push_back(l);
            }
        } else if (key == "build") {
            if (!v.is_array())
                r.fail(path, "expected an array of scene files (index = build index), got " + JsonReader::describe(v));
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string p = JsonReader::child(path, i);
                // A null keeps its place as an empty entry, so the scenes after it keep their
                // build index.
                if (v[i].is_null()) {
                    s.build_.emplace_back();
                    continue;
                }
                std::string why;
                // An empty result means the name was refused, and why then serves as the message.
                // The same scene may be listed at several indexes, as no duplicate test is made.
                const std::string n = ContentFiles::normalName(r.name(v[i], p, "a scene file or null"), why);
                if (n.empty()) r.fail(p, why);
                s.build_.emplace_back(n);
            }
        } else if (key == "clips") {
            if (!v.is_object())
                r.fail(path, "expected an object of clip name: length in seconds, got " + JsonReader::describe(v));
            for (const auto& [name, len] : v.items()) {
                const std::string p = JsonReader::child(path, name);
                // The -1 stands in for a value that is not a number. A length of 0 is accepted.
                const double d = len.is_number() ? len.get<double>() : -1;
                if (!len.is_number() || !std::isfinite(d) || d < 0 || d > 86400)
                    r.fail(p, "expected a clip length in seconds (0 to 86400), got " + JsonReader::describe(len));
                if (name.empty()) r.fail(p, "a clip name is empty");
                s.clips_[name] = std::make_shared<const AudioClip>(AudioClip{name, static_cast<float>(d)});
            }
        } else if (key == "textures") {
            if (!v.is_array()) r.fail(path, "expected an array of texture names, got " + JsonReader::describe(v));
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string p = JsonReader::child(path, i);
                const std::string& t = r.name(v[i], p, "a texture name");
                if (t.empty()) r.fail(p, "a texture name is empty");
                r.unique(s.textures_, t, p);
                s.textures_.push_back(t);
            }
        } else {
            // Rejecting unknown keys means that a misspelled one, such as "layer", is reported
            // instead of leaving the defaults in force.
            r.fail(path, "unknown key \"" + key + "\" (expected fixedDeltaTime, tags, layers, build, clips, textures)");
        }
    }
    // Every object starts "Untagged"; a project without it could not load a plain object.
    if (!s.hasTag("Untagged")) r.fail("/tags", "the tag list must contain \"Untagged\"");
    // An absent "build" key fails here as well, because the list is then empty. With the tag test
    // above, this makes "tags" and "build" the two required keys.
    if (s.build_.empty() || !s.build_[0]) r.fail("/build", "build index 0 (the first scene) must name a scene file");
    // Fills up with empty names, which gives layers() its fixed length even when the key is
    // absent.
    s.layers_.resize(kLayerCount);
    return s;
}

bool ProjectSettings::hasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

// Without the early return, an empty name would match the first unused layer.
int ProjectSettings::layer(std::string_view name) const {
    if (name.empty()) return -1;
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    return -1;
}

// Gives null both for an index out of range and for one left empty. The pointer refers into the
// build list, so it is good only while these settings live unchanged.
const std::string* ProjectSettings::sceneFile(int buildIndex) const {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= build_.size() || !build_[buildIndex]) return nullptr;
    return &*build_[buildIndex];
}

// The map's std::less<> lets find take the string_view directly, without making a string.
ClipRef ProjectSettings::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// Only names are stored for textures, so each call makes a new TextureRef; a clip lookup hands out
// the stored entry.
std::optional<TextureRef> ProjectSettings::texture(std::string_view name) const {
    if (std::find(textures_.begin(), textures_.end(), name) == textures_.end()) return std::nullopt;
    return TextureRef{std::string(name)};
}

}  // namespace pw
