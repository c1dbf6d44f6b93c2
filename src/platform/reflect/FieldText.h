#pragma once
// Field values as text: what a scenario script writes into a field or compares it with, and
// how a field reads in a message. Lists and button bindings can be printed, not parsed.
//
//   bool    true | false          int    -12          float  0.25
//   string  any text              enum   a name or a number
//   vectors and colours  "x,y" "x,y,z" "x,y,z,w", colour "r,g,b" or "r,g,b,a"
//   object / component references  a target the caller resolves, or none
//   clips and images  a name, or none
//
// Enum fields are read and written as 32-bit ints: registered enumerations are declared
// `enum class E : int32_t` (the registry does not record the size).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/reflect/Registry.h"

namespace pw {

// What a reference token names: an object, or a component (and its object).
struct FieldTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string problem;  // why nothing was found
};
using RefResolver = std::function<FieldTarget(std::string_view token)>;

// How names in values are looked up. Without clip or texture lookups any name is taken (a
// clip of unknown length); with them, a name they do not know is refused.
struct FieldLookups {
    RefResolver refs;
    std::function<ClipRef(std::string_view name)> clip;  // nullptr: unknown
    std::function<std::optional<TextureRef>(std::string_view name)> texture;
};

// One value of a field. References hold the entity (nullptr for none); images their name;
// enums their number.
struct FieldValue {
    FieldKind kind = FieldKind::Int;
    std::variant<bool, int32_t, float, std::string, Vec2, Vec3, Vec4, Color, Entity*, ClipRef> value;
};

struct FieldParse {
    std::optional<FieldValue> value;
    std::string error;  // set when value is empty
};

// Parses text as a value for the field.
FieldParse parseFieldValue(const FieldInfo& field, std::string_view text, const FieldLookups& lookups);

// The field's current value; nullopt for lists and bindings.
std::optional<FieldValue> readField(const FieldInfo& field, Component& component);
// Writes a value made by parseFieldValue for the same field. Returns the problem, if any.
std::optional<std::string> writeField(const FieldInfo& field, Component& component, const FieldValue& value);

// Message text of a value ("isPlaying", "1,2,3", "Canvas/Play:Button", "none", "\"Play\"").
std::string formatFieldValue(const FieldInfo& field, const FieldValue& value);
// Message text of any field, lists and bindings included.
std::string formatField(const FieldInfo& field, Component& component);

// Text in double quotes, each quote or backslash in it escaped, as messages show strings.
std::string quoteText(std::string_view text);

// Floats (and the parts of vectors and colours) are equal within this.
inline constexpr float kFieldTolerance = 1e-4f;
bool fieldValuesEqual(const FieldValue& a, const FieldValue& b);
// Ints, floats and enums order as numbers; the other kinds have no order.
std::optional<double> fieldNumber(const FieldValue& value);

// "Root/child/grandchild" of an object.
std::string objectPath(const GameObject& object);

}  // namespace pw
