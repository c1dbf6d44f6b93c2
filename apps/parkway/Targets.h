#pragma once
// Script targets: how a scenario names an object or a component.
//
//   Canvas/Menu/Play        an object by names from a root (first match in hierarchy order)
//   #Player                 the first active object with the tag
//   @DemoCounter            the first component of that type
//   Canvas/Play:Button      that component on that object
//   @Type.field  @Type.field[2]  @Type.field.other   what a reference field holds
//   ...and any of them followed by /name/... down to children by name.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Printable.h"

namespace pw {
class World;
class GameObject;
class Component;
}  // namespace pw

namespace pw::runner {

// A target that can never name anything (bad form, unknown type, a field that is no reference).
class TargetError : public std::runtime_error {
public:
    // Control bytes of the target text stay escaped: what() would end at a NUL.
    explicit TargetError(const std::string& message) : std::runtime_error(printable(message)) {}
};

struct TargetStep {
    enum class Kind { Child, Component, Field, Index };
    Kind kind = Kind::Child;
    std::string name;  // child name, type name or field name
    int index = 0;     // for Index
};

struct Target {
    enum class Base { Path, Tag, Type };
    std::string text;  // as written, for messages
    Base base = Base::Path;
    std::string baseName;  // root object name, tag or type name
    std::vector<TargetStep> steps;
};

// Throws TargetError for a malformed target or an unregistered type name.
Target parseTarget(std::string_view text);

struct Resolved {
    GameObject* object = nullptr;    // always set when found
    Component* component = nullptr;  // set when the target names a component
    std::string missing;             // why nothing was found
    explicit operator bool() const { return object != nullptr; }
};

// Finds what the target names now. Nothing found is a normal outcome (see missing); a target
// that can never resolve in this world (a field that does not exist or holds no reference)
// throws TargetError.
Resolved resolveTarget(const World& world, const Target& target);

}  // namespace pw::runner
