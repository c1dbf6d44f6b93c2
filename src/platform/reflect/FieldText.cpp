/*
 * Converts component fields to and from text and compares their values. A text goes through
 * parseFieldValue into a kind-tagged FieldValue, which writeField stores into a component;
 * readField takes the value back out and formatFieldValue prints it. Lists and button bindings
 * have no FieldValue form, so formatField prints them straight from the component, and parsing or
 * writing them reports an error. Failures come back as messages or empty optionals. The functions
 * keep no state of their own; component types are looked up in the shared Registry.
 */
#include "platform/reflect/FieldText.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

namespace pw {
namespace {

// Strips only spaces and tabs, so a trailing newline stays and makes the number parsers reject the
// text. The result views the caller's characters rather than copying them.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<int32_t> parseInt(std::string_view s) {
    s = trim(s);
    // std::from_chars does not accept a leading plus, so "+5" has it removed first. The size test
    // leaves a lone "+" in place, which then fails to parse.
    if (s.size() > 1 && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses trailing characters: "12x" parses as 12 but stops before the x. A
    // number beyond 32 bits, such as 2147483648, is refused through ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> parseFloat(std::string_view s) {
    s = trim(s);
    if (s.size() > 1 && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // std::from_chars accepts "inf" and "nan", so the isfinite test is what keeps them out of
    // float, vector and colour fields.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "1,2,3" into exactly n numbers.
std::optional<std::vector<float>> parseFloats(std::string_view s, size_t minCount, size_t maxCount) {
    std::vector<float> out;
    while (true) {
        const size_t comma = s.find(',');
        // With no comma left, substr(0, npos) takes the whole remainder. An empty piece fails in
        // parseFloat, so "1,,2", "1,2," and an empty text are all refused. Spaces around a piece
        // are fine: "1, 2" gives 1 and 2.
        auto f = parseFloat(s.substr(0, comma));
        if (!f) return std::nullopt;
        out.push_back(*f);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    // The count is checked after the loop, so a bad number anywhere refuses the text whatever its
    // length. A colour passes 3 and 4 here to make its alpha optional.
    if (out.size() < minCount || out.size() > maxCount) return std::nullopt;
    return out;
}

// std::to_chars without a precision gives the shortest text that reads back as the same float, so
// 0.1f prints as "0.1" and parseFloat recovers it exactly.
std::string formatFloat(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Components are joined by a bare comma, while list elements are joined by a comma and a space, so
// two 2-vectors in a list print as "[1,2, 3,4]".
std::string joinFloats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        if (!out.empty()) out += ',';
        out += formatFloat(v);
    }
    return out;
}

// An object prints as its path and a component as path:Type, for example "Menu/Play:Button". A
// question mark stands in for an unregistered component type, or for an entity that is neither
// object nor component.
std::string formatEntity(const Entity* e) {
    if (!e) return "none";
    if (auto* o = dynamic_cast<const GameObject*>(e)) return objectPath(*o);
    if (auto* c = dynamic_cast<const Component*>(e)) {
        const TypeInfo* t = Registry::instance().typeOf(*c);
        return objectPath(c->gameObject()) + ":" + (t ? t->name : std::string("?"));
    }
    return "?";
}

// A value without a name prints as its number. parseFieldValue accepts both forms, so either one
// can be read back.
std::string formatEnum(const FieldInfo& f, int32_t v) {
    if (const EnumInfo* info = f.enumInfo())
        if (const std::string* name = info->nameOf(v)) return *name;
    return std::to_string(v);
}

// A reference token as the field's kind wants it: an object, or a component of the field's type.
FieldParse parseReference(const FieldInfo& f, FieldKind kind, std::string_view text, const RefResolver& refs) {
    // Tested before the resolver, so a reference can be cleared even where no resolver was
    // supplied. The cast matters because the value holds references as Entity*, which is the type
    // writeField and formatFieldValue take out.
    if (text == "none") return {FieldValue{kind, static_cast<Entity*>(nullptr)}, {}};
    if (!refs) return {std::nullopt, "references cannot be written here"};
    FieldTarget t = refs(text);
    if (!t.object && !t.component)
        return {std::nullopt, t.problem.empty() ? "nothing matches " + std::string(text) : t.problem};
    // An object field also accepts a token that resolved to a component, and takes the object that
    // component sits on.
    if (kind == FieldKind::ObjectRef) {
        GameObject* o = t.component ? &t.component->gameObject() : t.object;
        return {FieldValue{kind, static_cast<Entity*>(o)}, {}};
    }
    const TypeInfo* want = Registry::instance().find(f.refType);
    if (!want) return {std::nullopt, "the field's component type is not registered"};
    // A token naming a component must fit the field's type itself; its siblings on the same object
    // are not tried.
    if (t.component) {
        if (!want->isInstance(*t.component)) return {std::nullopt, std::string(text) + " is not a " + want->name};
        return {FieldValue{kind, static_cast<Entity*>(t.component)}, {}};
    }
    // A token naming only an object picks its first component of the wanted type. Components
    // already due for removal are skipped, so the field does not end up pointing at one about to
    // go.
    for (Component* c : t.object->components())
        if (!c->removalPending() && want->isInstance(*c)) return {FieldValue{kind, static_cast<Entity*>(c)}, {}};
    return {std::nullopt, std::string(text) + " has no " + want->name};
}

// The field's concrete reference type is unknown here, so the pointer is fetched through the
// visitRefs callback. A field without that callback reads as null.
Entity* readReference(const FieldInfo& f, Component& c) {
    Entity* out = nullptr;
    if (f.visitRefs) f.visitRefs(c, [&](WeakBase& w) { out = w.getEntity(); });
    return out;
}

// Prints the elements of a vector field, each through the given function. V must be the vector's
// real element type, because fieldRef is asked for std::vector<V> directly. The string starts as
// "[", so a size above 1 means an element has already been written and a separator is due.
template <class V>
std::string formatList(const FieldInfo& f, Component& c, std::string (*one)(const V&)) {
    std::string out = "[";
    for (const V& v : fieldRef<std::vector<V>>(f, c)) {
        if (out.size() > 1) out += ", ";
        out += one(v);
    }
    return out + "]";
}

std::string formatListField(const FieldInfo& f, Component& c) {
    switch (f.element) {
        case FieldKind::Bool: {
            std::string out = "[";
            // std::vector<bool> hands out proxy objects rather than bool references, so each
            // element is copied into a plain bool.
            for (bool b : fieldRef<std::vector<bool>>(f, c))
                out += std::string(out.size() > 1 ? ", " : "") + (b ? "true" : "false");
            return out + "]";
        }
        case FieldKind::Int:
            return formatList<int32_t>(f, c, [](const int32_t& v) { return std::to_string(v); });
        // Enum elements are read by index through getEnum, which yields an int32_t, so the
        // vector's own enum type need not be known here.
        case FieldKind::Enum: {
            std::string out = "[";
            for (size_t i = 0; i < f.listSize(c); ++i)
                out += (out.size() > 1 ? ", " : "") + formatEnum(f, f.getEnum(c, i));
            return out + "]";
        }
        case FieldKind::Float:
            return formatList<float>(f, c, [](const float& v) { return formatFloat(v); });
        case FieldKind::String:
            // Quoting keeps a comma inside a string from looking like an element separator.
            return formatList<std::string>(f, c, [](const std::string& v) { return quoteText(v); });
        case FieldKind::Vec2:
            return formatList<Vec2>(f, c, [](const Vec2& v) { return joinFloats({v.x, v.y}); });
        case FieldKind::Vec3:
            return formatList<Vec3>(f, c, [](const Vec3& v) { return joinFloats({v.x, v.y, v.z}); });
        case FieldKind::Vec4:
            return formatList<Vec4>(f, c, [](const Vec4& v) { return joinFloats({v.x, v.y, v.z, v.w}); });
        case FieldKind::Color:
            return formatList<Color>(f, c, [](const Color& v) { return joinFloats({v.r, v.g, v.b, v.a}); });
        case FieldKind::ClipRef:
            return formatList<ClipRef>(f, c, [](const ClipRef& v) { return v ? v->name : std::string("none"); });
        case FieldKind::TextureRef:
            return formatList<TextureRef>(f, c,
                                          [](const TextureRef& v) { return v.empty() ? std::string("none") : v.name; });
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            std::string out = "[";
            // Typed references are reached through visitRefs, as in readReference, but here each
            // visit appends an element. Without the callback the list prints as "[]".
            if (f.visitRefs)
                f.visitRefs(c, [&](WeakBase& w) { out += (out.size() > 1 ? ", " : "") + formatEntity(w.getEntity()); });
            return out + "]";
        }
        default:
            return "[...]";
    }
}

// Each binding prints as target.operation, with the argument in brackets when there is one, such
// as "[Menu/Play:Button.press(3)]". The test is for presence, so an argument of 0 still prints as
// "(0)".
std::string formatBindings(const FieldInfo& f, Component& c) {
    std::string out = "[";
    for (const ButtonBinding& b : fieldRef<std::vector<ButtonBinding>>(f, c)) {
        if (out.size() > 1) out += ", ";
        out += formatEntity(b.target.get()) + "." + b.operation;
        if (b.argument) out += "(" + std::to_string(*b.argument) + ")";
    }
    return out + "]";
}

}  // namespace

// Turns text into a value of the field's kind without touching any component. The result holds
// either a value and an empty message, or no value and the reason. Numbers tolerate surrounding
// blanks; the words true, false and none must match exactly, including case.
FieldParse parseFieldValue(const FieldInfo& f, std::string_view text, const FieldLookups& lookups) {
    const std::string what = std::string(text);
    auto fail = [&](const std::string& expected) {
        return FieldParse{std::nullopt, "\"" + what + "\" is not " + expected};
    };
    switch (f.kind) {
        case FieldKind::Bool:
            if (text == "true") return {FieldValue{f.kind, true}, {}};
            if (text == "false") return {FieldValue{f.kind, false}, {}};
            return fail("true or false");
        case FieldKind::Int:
            if (auto v = parseInt(text)) return {FieldValue{f.kind, *v}, {}};
            return fail("a 32-bit integer");
        case FieldKind::Float:
            if (auto v = parseFloat(text)) return {FieldValue{f.kind, *v}, {}};
            return fail("a number");
        case FieldKind::String:
            // The text is taken as it stands: quote marks and backslashes in it become part of the
            // value, and blanks are kept.
            return {FieldValue{f.kind, what}, {}};
        case FieldKind::Enum: {
            const EnumInfo* info = f.enumInfo();
            // Names are tried before numbers. A number is accepted even when no name has that
            // value, and formatEnum will then print it as a number.
            if (info)
                if (auto v = info->valueOf(text)) return {FieldValue{f.kind, static_cast<int32_t>(*v)}, {}};
            if (auto v = parseInt(text)) return {FieldValue{f.kind, *v}, {}};
            std::string names;
            if (info)
                for (const auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
            return fail(info ? "one of " + info->name + " (" + names + ") or a number" : "an enum number");
        }
        case FieldKind::Vec2:
            if (auto v = parseFloats(text, 2, 2)) return {FieldValue{f.kind, Vec2((*v)[0], (*v)[1])}, {}};
            return fail("a 2-vector \"x,y\"");
        case FieldKind::Vec3:
            if (auto v = parseFloats(text, 3, 3)) return {FieldValue{f.kind, Vec3((*v)[0], (*v)[1], (*v)[2])}, {}};
            return fail("a 3-vector \"x,y,z\"");
        case FieldKind::Vec4:
            if (auto v = parseFloats(text, 4, 4))
                return {FieldValue{f.kind, Vec4((*v)[0], (*v)[1], (*v)[2], (*v)[3])}, {}};
            return fail("a 4-vector \"x,y,z,w\"");
        case FieldKind::Color:
            // Three numbers give an opaque colour: "1,0.5,0" becomes red 1, green 0.5, blue 0,
            // alpha 1.
            if (auto v = parseFloats(text, 3, 4))
                return {FieldValue{f.kind, Color{(*v)[0], (*v)[1], (*v)[2], v->size() == 4 ? (*v)[3] : 1.0f}}, {}};
            return fail("a colour \"r,g,b\" or \"r,g,b,a\"");
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return parseReference(f, f.kind, text, lookups.refs);
        case FieldKind::ClipRef: {
            if (text == "none" || text.empty()) return {FieldValue{f.kind, ClipRef()}, {}};
            // With no clip lookup, any name is accepted as a stand-alone clip of length 0. It
            // still compares equal to the project's clip of that name, because fieldValuesEqual
            // ignores length.
            if (!lookups.clip)
                return {FieldValue{f.kind, std::make_shared<const AudioClip>(AudioClip{what, 0.0f})}, {}};
            if (ClipRef clip = lookups.clip(text)) return {FieldValue{f.kind, clip}, {}};
            return {std::nullopt, "no clip named \"" + what + "\" in the project"};
        }
        case FieldKind::TextureRef: {
            // A texture value is carried as its name in a std::string, with the empty string
            // meaning none. Without a texture lookup any name is accepted.
            if (text == "none" || text.empty()) return {FieldValue{f.kind, std::string()}, {}};
            if (!lookups.texture || lookups.texture(text)) return {FieldValue{f.kind, what}, {}};
            return {std::nullopt, "no texture named \"" + what + "\" in the project"};
        }
        case FieldKind::Bindings:
        case FieldKind::List:
            return {std::nullopt, std::string(fieldKindName(f.kind)) + " cannot be written as text"};
    }
    return {std::nullopt, "unknown field kind"};
}

// Copies the field's current value into a FieldValue, in the same representation parseFieldValue
// produces, so the two can be compared directly. Lists and bindings give nullopt.
std::optional<FieldValue> readField(const FieldInfo& f, Component& c) {
    switch (f.kind) {
        case FieldKind::Bool:
            return FieldValue{f.kind, fieldRef<bool>(f, c)};
        case FieldKind::Int:
            return FieldValue{f.kind, fieldRef<int32_t>(f, c)};
        case FieldKind::Float:
            return FieldValue{f.kind, fieldRef<float>(f, c)};
        case FieldKind::String:
            return FieldValue{f.kind, fieldRef<std::string>(f, c)};
        case FieldKind::Enum:
            return FieldValue{f.kind, f.getEnum(c, 0)};
        case FieldKind::Vec2:
            return FieldValue{f.kind, fieldRef<Vec2>(f, c)};
        case FieldKind::Vec3:
            return FieldValue{f.kind, fieldRef<Vec3>(f, c)};
        case FieldKind::Vec4:
            return FieldValue{f.kind, fieldRef<Vec4>(f, c)};
        case FieldKind::Color:
            return FieldValue{f.kind, fieldRef<Color>(f, c)};
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return FieldValue{f.kind, readReference(f, c)};
        case FieldKind::ClipRef:
            return FieldValue{f.kind, fieldRef<ClipRef>(f, c)};
        case FieldKind::TextureRef:
            return FieldValue{f.kind, fieldRef<TextureRef>(f, c).name};
        case FieldKind::Bindings:
        case FieldKind::List:
            return std::nullopt;
    }
    return std::nullopt;
}

// Returns the error, or nullopt once the value is stored.
std::optional<std::string> writeField(const FieldInfo& f, Component& c, const FieldValue& v) {
    // Some kinds share a storage type: Int and Enum both hold an int32_t, String and TextureRef
    // both a std::string. The stored type alone could not tell them apart, so the kind has to
    // match before anything is assigned.
    if (v.kind != f.kind)
        return std::string("the value is ") + fieldKindName(v.kind) + ", the field " + fieldKindName(f.kind);
    switch (f.kind) {
        case FieldKind::Bool:
            fieldRef<bool>(f, c) = std::get<bool>(v.value);
            break;
        case FieldKind::Int:
            fieldRef<int32_t>(f, c) = std::get<int32_t>(v.value);
            break;
        case FieldKind::Float:
            fieldRef<float>(f, c) = std::get<float>(v.value);
            break;
        case FieldKind::String:
            fieldRef<std::string>(f, c) = std::get<std::string>(v.value);
            break;
        case FieldKind::Enum:
            f.setEnum(c, 0, std::get<int32_t>(v.value));
            break;
        case FieldKind::Vec2:
            fieldRef<Vec2>(f, c) = std::get<Vec2>(v.value);
            break;
        case FieldKind::Vec3:
            fieldRef<Vec3>(f, c) = std::get<Vec3>(v.value);
            break;
        case FieldKind::Vec4:
            fieldRef<Vec4>(f, c) = std::get<Vec4>(v.value);
            break;
        case FieldKind::Color:
            fieldRef<Color>(f, c) = std::get<Color>(v.value);
            break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            if (!f.visitRefs) return "the field cannot be written";
            Entity* e = std::get<Entity*>(v.value);
            // A null entity clears the reference. The entity is expected to fit the field already,
            // as one from parseReference does; this function does not compare it with the field's
            // component type.
            f.visitRefs(c, [&](WeakBase& w) { e ? w.resetEntity(e) : w.reset(); });
            break;
        }
        case FieldKind::ClipRef:
            fieldRef<ClipRef>(f, c) = std::get<ClipRef>(v.value);
            break;
        case FieldKind::TextureRef:
            fieldRef<TextureRef>(f, c) = TextureRef{std::get<std::string>(v.value)};
            break;
        case FieldKind::Bindings:
        case FieldKind::List:
            return std::string(fieldKindName(f.kind)) + " cannot be written as text";
    }
    return std::nullopt;
}

// The switch follows the value's own kind; the field serves only to look up enum names. Strings
// are quoted, so the text "none" stays distinct from the bare none of an empty reference, clip or
// texture.
std::string formatFieldValue(const FieldInfo& f, const FieldValue& v) {
    switch (v.kind) {
        case FieldKind::Bool:
            return std::get<bool>(v.value) ? "true" : "false";
        case FieldKind::Int:
            return std::to_string(std::get<int32_t>(v.value));
        case FieldKind::Float:
            return formatFloat(std::get<float>(v.value));
        case FieldKind::String:
            return quoteText(std::get<std::string>(v.value));
        case FieldKind::Enum:
            return formatEnum(f, std::get<int32_t>(v.value));
        case FieldKind::Vec2: {
            const Vec2& x = std::get<Vec2>(v.value);
            return joinFloats({x.x, x.y});
        }
        case FieldKind::Vec3: {
            const Vec3& x = std::get<Vec3>(v.value);
            return joinFloats({x.x, x.y, x.z});
        }
        case FieldKind::Vec4: {
            const Vec4& x = std::get<Vec4>(v.value);
            return joinFloats({x.x, x.y, x.z, x.w});
        }
        case FieldKind::Color: {
            const Color& x = std::get<Color>(v.value);
            return joinFloats({x.r, x.g, x.b, x.a});
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return formatEntity(std::get<Entity*>(v.value));
        case FieldKind::ClipRef: {
            const ClipRef& clip = std::get<ClipRef>(v.value);
            return clip ? clip->name : "none";
        }
        case FieldKind::TextureRef: {
            const std::string& name = std::get<std::string>(v.value);
            return name.empty() ? "none" : name;
        }
        case FieldKind::Bindings:
        case FieldKind::List:
            break;
    }
    return "?";
}

std::string formatField(const FieldInfo& f, Component& c) {
    // Lists and bindings must branch off before readField, which has no value to give for them.
    if (f.kind == FieldKind::List) return formatListField(f, c);
    if (f.kind == FieldKind::Bindings) return formatBindings(f, c);
    auto v = readField(f, c);
    return v ? formatFieldValue(f, *v) : "?";
}

// Compares two values of the same kind; an Int 1 and a Float 1 are unequal. Numbers within floats,
// vectors and colours may differ by up to kFieldTolerance, an absolute margin applied to each
// component. A NaN is unequal to everything, itself included. Clips match by pointer or by name,
// entities only by identity, and strings and integers exactly.
bool fieldValuesEqual(const FieldValue& a, const FieldValue& b) {
    // The index check also guarantees that the std::get on b in the visitor finds the same type as
    // in a, and so cannot throw.
    if (a.kind != b.kind || a.value.index() != b.value.index()) return false;
    auto near = [](float x, float y) { return std::fabs(x - y) <= kFieldTolerance; };
    return std::visit(
        [&](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b.value);
            if constexpr (std::is_same_v<T, float>)
                return near(x, y);
            else if constexpr (std::is_same_v<T, Vec2>)
                return near(x.x, y.x) && near(x.y, y.y);
            else if constexpr (std::is_same_v<T, Vec3>)
                return near(x.x, y.x) && near(x.y, y.y) && near(x.z, y.z);
            else if constexpr (std::is_same_v<T, Vec4>)
                return near(x.x, y.x) && near(x.y, y.y) && near(x.z, y.z) && near(x.w, y.w);
            else if constexpr (std::is_same_v<T, Color>)
                return near(x.r, y.r) && near(x.g, y.g) && near(x.b, y.b) && near(x.a, y.a);
            else if constexpr (std::is_same_v<T, ClipRef>)
                return x == y || (x && y && x->name == y->name);
            else
                return x == y;
        },
        a.value);
}

// Gives a number for ordering or arithmetic on Int, Enum and Float values, and nullopt for other
// kinds, Bool among them. A double holds each int32_t and float exactly, so nothing is rounded.
std::optional<double> fieldNumber(const FieldValue& v) {
    switch (v.kind) {
        case FieldKind::Int:
        case FieldKind::Enum:
            return std::get<int32_t>(v.value);
        case FieldKind::Float:
            return std::get<float>(v.value);
        default:
            return std::nullopt;
    }
}

// Puts a backslash before quote marks and backslashes, so a"b becomes "a\"b" and the closing quote
// stays recognisable. Other characters, newlines included, pass through unchanged.
std::string quoteText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Walks up from the object and puts each parent's name in front: Play, then Menu/Play, then
// Canvas/Menu/Play. A root object gives just its name. Slashes inside names are not escaped, and
// siblings sharing a name would share a path.
std::string objectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace pw
