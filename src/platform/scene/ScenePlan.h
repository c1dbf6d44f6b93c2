#pragma once
// A scene or template file, checked and resolved but not yet built: every type, field,
// reference and binding is known to be sound before the world is touched, so a bad file never
// leaves a half-built scene behind. Plans are plain data; they are made on the loader thread.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/reflect/Assets.h"
#include "platform/reflect/Registry.h"

namespace pw {

// An object or component: in the same file (by index) or in a template file.
struct PlannedRef {
    enum class Kind : uint8_t { None, Local, Template };
    Kind kind = Kind::None;
    int object = -1;     // index into the objects of this plan, or of the template's plan
    int component = -1;  // index into that object's components; -1 for the object itself
    std::string templateFile;
};

struct PlannedBinding {
    PlannedRef target;
    std::string operation;
    std::optional<int32_t> argument;
};

// One value of a field; enums are kept as their int.
using PlannedScalar =
    std::variant<bool, int32_t, float, std::string, Vec2, Vec3, Vec4, Color, PlannedRef, ClipRef, TextureRef>;

struct PlannedField {
    const FieldInfo* field = nullptr;
    std::vector<PlannedScalar> values;     // one for a plain field, any number for a list
    std::vector<PlannedBinding> bindings;  // for binding lists
};

struct PlannedComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<PlannedField> fields;
};

struct PlannedObject {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    int parent = -1;
    std::vector<int> children;
    std::vector<PlannedComponent> components;
};

struct FilePlan {
    std::string file;
    // Parents before children, siblings in file order: the order objects are built in.
    std::vector<PlannedObject> objects;
    std::vector<int> roots;
    // Template files that references in this plan point into (each must be built first).
    std::vector<std::string> templates;
};

}  // namespace pw
