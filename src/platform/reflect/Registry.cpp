/*
 * Keeps component types and enums in one process-wide registry and answers lookups by name or C++
 * type. Types are stored by name, and a second map leads from the C++ type to that name, so a
 * lookup by type takes two steps. Lookups that fail return null or nullopt, which callers must
 * check.
 */
#include "platform/reflect/Registry.h"

namespace pw {

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "a boolean";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Enum: return "an enum name or number";
        case FieldKind::Vec2: return "a 2-vector";
        case FieldKind::Vec3: return "a 3-vector";
        case FieldKind::Vec4: return "a 4-vector";
        case FieldKind::Color: return "a colour";
        case FieldKind::ObjectRef: return "an object reference";
        case FieldKind::ComponentRef: return "a component reference";
        case FieldKind::ClipRef: return "a clip name";
        case FieldKind::TextureRef: return "a texture name";
        case FieldKind::Bindings: return "a list of button bindings";
        case FieldKind::List: return "a list";
    }
    // Reached only for a number outside the enumerators.
    return "a value";
}

std::optional<int> EnumInfo::valueOf(std::string_view n) const {
    for (const auto& [name, value] : values)
        if (name == n) return value;
    return std::nullopt;
}

// If two names share a value, the first listed wins.
const std::string* EnumInfo::nameOf(int value) const {
    for (const auto& v : values)
        if (v.second == value) return &v.first;
    return nullptr;
}

const EnumInfo* FieldInfo::enumInfo() const { return Registry::instance().findEnum(enumType); }

// The first match wins, so of two equal names the one declared earlier hides the later.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// Built on first call, so static registrations in different source files can run in any order.
Registry& Registry::instance() {
    static Registry r;
    return r;
}

// Registering a name again replaces its TypeInfo in place, which invalidates FieldInfo pointers
// taken from the old one.
void Registry::put(TypeInfo info) {
    names_[info.type] = info.name;
    // Copied because info, name included, is moved into the map.
    std::string name = info.name;
    byName_.insert_or_assign(std::move(name), std::move(info));
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

// Matches the exact type, without trying base classes.
const TypeInfo* Registry::find(std::type_index type) const {
    auto it = names_.find(type);
    return it == names_.end() ? nullptr : find(it->second);
}

const EnumInfo* Registry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

// Sorted by name, the map's order.
std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(&info);
    return out;
}

}  // namespace pw
