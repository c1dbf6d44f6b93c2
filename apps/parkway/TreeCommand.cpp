/*
 * Loads one scene into a World of its own and prints its object tree. printSceneTree decides
 * whether the scene option is a build index or a file, loads it that way, then calls printObject
 * on each root, which calls itself for the children. Nothing goes to out before the scene is
 * loaded; the failures handled here go to err and return 2.
 */
#include "TreeCommand.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "Printable.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldText.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/SceneManager.h"

namespace pw::runner {
namespace {

std::string typeName(const Component& c) {
    const TypeInfo* t = Registry::instance().typeOf(c);
    return t ? t->name : std::string("(unregistered)");
}

// "Play  #Tag  (inactive)  [RectTransform, Image, Button]", then the children, indented.
void printObject(const GameObject& o, int depth, bool fields, std::ostream& out) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out << indent << printable(o.name());
    // A tag of "Untagged" counts as none. The inactive mark goes by the object's own flag, so a
    // child of an inactive parent is not marked for that alone.
    if (o.tag() != "Untagged") out << "  #" << printable(o.tag());
    if (!o.activeSelf()) out << "  (inactive)";
    std::string list;
    for (const Component* c : o.components()) {
        if (c->removalPending()) continue;
        list += (list.empty() ? "" : ", ") + typeName(*c) + (c->enabled() ? "" : " (disabled)");
    }
    if (!list.empty()) out << "  [" << list << "]";
    out << "\n";
    // A second pass over the components for their fields; unregistered types, which the list above
    // still shows, have none to print and are skipped.
    if (fields)
        for (Component* c : o.components()) {
            const TypeInfo* t = Registry::instance().typeOf(*c);
            if (!t || t->fields.empty() || c->removalPending()) continue;
            out << indent << "  :" << t->name << "\n";
            for (const FieldInfo& f : t->fields)
                out << indent << "    " << f.name << " = " << printable(formatField(f, *c)) << "\n";
        }
    for (const GameObject* child : o.children()) printObject(*child, depth + 1, fields, out);
}

// The whole text must be a number: "12" is an index, while "12.json", an empty text or a number
// too big for an int gives nullopt and is taken as a file. A file named 3 can be asked for as
// "./3".
std::optional<int> buildIndexOf(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

int printSceneTree(const TreeOptions& options, std::ostream& out, std::ostream& err) {
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    // The folder and file checks that take ec return false on an error instead of throwing, so a
    // bad path ends in a message.
    std::error_code ec;
    if (!std::filesystem::is_directory(options.content, ec)) {
        err << "parkway: content folder " << printable(options.content.string())
            << (std::filesystem::exists(options.content, ec) ? " is not a folder" : " not found") << "\n";
        return 2;
    }
    try {
        scenes.setContentRoot(options.content);
        std::string title;
        if (auto index = buildIndexOf(options.scene)) {
            if (!scenes.hasBuildIndex(*index)) {
                err << "parkway: no scene at build index " << *index << " in the build list\n";
                return 2;
            }
            // A failed load by index is read from the operation here; a SceneLoadError thrown in
            // either branch is caught below.
            const auto op = scenes.loadSceneNow(*index);
            if (op->error()) {
                err << "parkway: " << printable(*op->error()) << "\n";
                return 2;
            }
            title = *scenes.project()->sceneFile(*index) + ", build index " + std::to_string(*index);
        } else {
            // A file of the content folder ("scenes/menu.json"), or any path to a scene file.
            std::filesystem::path file = options.scene;
            // A relative path found in the content folder wins over the same path in the working
            // directory, which is used otherwise.
            if (file.is_relative() && std::filesystem::exists(options.content / file, ec))
                file = options.content / file;
            if (!std::filesystem::is_regular_file(file, ec)) {
                err << "parkway: " << printable(options.scene)
                    << (std::filesystem::is_directory(file, ec) ? ": is a directory, not a scene file\n"
                                                                : ": no such scene file\n");
                return 2;
            }
            // Checked before the file is read whole into memory.
            if (std::filesystem::file_size(file, ec) > JsonReader::kMaxBytes) {
                err << "parkway: " << printable(options.scene) << ": too large for a scene file\n";
                return 2;
            }
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            scenes.buildSceneNow(text.str(), options.scene, -1);
            title = options.scene;
        }
        out << printable(title) << "\n";
        for (const GameObject* root : world.roots()) printObject(*root, 0, options.components, out);
    } catch (const SceneLoadError& e) {
        const std::string where = e.jsonPath().empty() ? e.file() : e.file() + " at " + e.jsonPath();
        err << "parkway: " << printable(where + ": " + e.detail()) << "\n";
        return 2;
    }
    return 0;
}

}  // namespace pw::runner
