// Field values of a planned file: every kind the registry knows, references and bindings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/scene/FilePlanner.h"
#include "platform/scene/JsonReader.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/ScenePlanner.h"

namespace pw {
namespace {

// Gives the name used in error messages. The base class is answered before the registry is asked,
// and a type the registry lacks still gets a readable text.
std::string typeName(std::type_index t) {
    if (t == std::type_index(typeid(Component))) return "Component";
    const TypeInfo* info = Registry::instance().find(t);
    return info ? info->name : std::string("an unregistered component type");
}

// Joins name(i) for each item with commas. Unlike joined in the structure code, an empty list
// gives "none", so a message reads "(fields: none)" rather than ending in a gap.
template <class Items, class Name>
std::string listOf(const Items& items, Name name) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ", ") + name(i);
    return out.empty() ? "none" : out;
}

}  // namespace

// Second-pass step for one queued block. An error in any value throws, so a component is never
// left half filled in a returned plan.
void FilePlanner::readFields(const PendingFields& p) {
    const json& fields = *p.fields;
    const JsonPath at(p.path);
    // The reference stays valid through the loop because reading values adds no objects or
    // components to plan_.
    PlannedComponent& c = plan_.objects[p.object].components[p.component];
    if (!fields.is_object()) fail(at, "expected an object of field values, got " + JsonReader::describe(fields));
    for (const auto& [key, value] : fields.items()) {
        // Keys that start with "//" are comments in the file, the same rule that checkKeys
        // applies.
        if (key.starts_with("//")) continue;
        const JsonPath path = at / key;
        const FieldInfo* f = c.type->field(key);
        if (!f)
            fail(path, "unknown field \"" + key + "\" of " + c.type->name +
                           " (fields: " + listOf(c.type->fields, [](const FieldInfo& x) { return x.name; }) + ")");
        PlannedField planned = readField(*f, value, path);
        // A later value (an override of a placed template) replaces an earlier one.
        bool replaced = false;
        // Fields are told apart by the address of their FieldInfo. Replacing in place keeps at
        // most one entry per field: if the template gave a list of three and the override gives
        // two, the two stand alone and nothing is merged.
        for (PlannedField& existing : c.fields)
            if (existing.field == f) {
                existing = std::move(planned);
                replaced = true;
                break;
            }
        if (!replaced) c.fields.push_back(std::move(planned));
    }
    // Checked after the loop and over all of c.fields, so values copied from a template count. An
    // override that changes only one field need not repeat the required lists.
    checkRequiredLists(c, at);
}

// Tests only that the field was given at all; readField has checked the length of a list that is
// present. A minEntries of 0 means the list may be left out.
void FilePlanner::checkRequiredLists(const PlannedComponent& c, const JsonPath& path) {
    for (const FieldInfo& f : c.type->fields) {
        if (f.minEntries == 0) continue;
        const bool given = std::any_of(c.fields.begin(), c.fields.end(), [&](const PlannedField& pf) { return pf.field == &f; });
        if (!given)
            fail(path / f.name, "missing: " + c.type->name + "." + f.name + " needs at least " +
                                                      std::to_string(f.minEntries) + " entries");
    }
}

// Fills bindings for a Bindings field and values for the other kinds. A plain field is stored as a
// values list with exactly one entry.
PlannedField FilePlanner::readField(const FieldInfo& f, const json& v, const JsonPath& path) {
    PlannedField out;
    out.field = &f;
    if (f.kind == FieldKind::Bindings) {
        if (!v.is_array()) fail(path, "expected a list of button bindings, got " + JsonReader::describe(v));
        for (size_t i = 0; i < v.size(); ++i) out.bindings.push_back(readBinding(v[i], path / i));
    } else if (f.kind == FieldKind::List) {
        // The length is tested only for an array; anything else falls through to the next check,
        // which reports the wrong type.
        if (v.is_array() && v.size() < f.minEntries)
            fail(path, "expected at least " + std::to_string(f.minEntries) + " entries, got " + std::to_string(v.size()));
        if (!v.is_array())
            fail(path, std::string("expected a list, each element ") + fieldKindName(f.element) + ", got " +
                           JsonReader::describe(v));
        out.values.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            out.values.push_back(readScalar(f, f.element, v[i], path / i));
    } else {
        out.values.push_back(readScalar(f, f.kind, v, path));
    }
    return out;
}

// Converts one JSON value to the given kind, which is not always f.kind: for a list it is the
// element's kind. Each case returns a value or throws.
PlannedScalar FilePlanner::readScalar(const FieldInfo& f, FieldKind kind, const json& v, const JsonPath& path) {
    if (f.atLeast && (kind == FieldKind::Int || kind == FieldKind::Float || kind == FieldKind::Vec2 ||
                      kind == FieldKind::Vec3 || kind == FieldKind::Vec4)) {
        // Non-numbers count as not low, so a value of the wrong type gets the clearer message from
        // its reader further down. The bound itself is allowed: with atLeast 0, 0 passes and -1
        // does not.
        auto low = [&](const json& n) { return n.is_number() && n.number<double>() < *f.atLeast; };
        bool below = low(v);
        // For a vector a single low part is enough to refuse the whole: [1, -2, 3] fails with
        // atLeast 0.
        if (v.is_array())
            for (size_t i = 0; i < v.size(); ++i) below = below || low(v[i]);
        if (below) {
            char min[32];
            // %g keeps the number short, so 0.5 prints as "0.5" where std::to_string would print
            // "0.500000".
            std::snprintf(min, sizeof min, "%g", *f.atLeast);
            fail(path, std::string("expected ") + (v.is_array() ? "each part " : "a number ") + "of at least " + min +
                           ", got " + JsonReader::describe(v));
        }
    }
    const ProjectSettings& project = planner_.project();
    switch (kind) {
        case FieldKind::Bool:
            return readBool(v, path);
        case FieldKind::Int:
            return readInt(v, path);
        case FieldKind::Float:
            return readFloat(v, path);
        case FieldKind::String:
            if (!v.is_string()) fail(path, "expected a string, got " + JsonReader::describe(v));
            // checkText returns a message when it objects to the text, and that message becomes
            // the error.
            if (f.checkText)
                if (auto problem = f.checkText(v.string())) fail(path, *problem);
            return v.string();
        case FieldKind::Enum: {
            // May be null for an enum that is not registered. Then names are refused, any 32-bit
            // integer is accepted, and names() must not be called, as it reads through e.
            const EnumInfo* e = f.enumInfo();
            auto names = [e] { return listOf(e->values, [](const auto& nv) { return nv.first; }); };
            if (v.is_string()) {
                if (!e) fail(path, "the field's enum type is not registered by name; give its number");
                if (auto value = e->valueOf(v.string())) return int32_t{*value};
                fail(path,
                     "\"" + v.string() + "\" is not a value of " + e->name + " (values: " + names() + ")");
            }
            if (!v.is_number_integer())
                fail(path, "expected an enum value name or number, got " + JsonReader::describe(v));
            const int32_t n = readInt(v, path);
            if (e && !e->nameOf(n))
                fail(path, std::to_string(n) + " is not a value of " + e->name + " (values: " + names() + ")");
            return n;
        }
        case FieldKind::Vec2:
            return readVec<2>(v, path);
        case FieldKind::Vec3:
            return readVec<3>(v, path);
        case FieldKind::Vec4:
            return readVec<4>(v, path);
        case FieldKind::Color:
            return readColor(v, path);
        case FieldKind::ObjectRef:
            // With component false, readRef returns before it uses the type, so void is only a
            // filler.
            return readRef(v, path, false, typeid(void), false, nullptr);
        case FieldKind::ComponentRef:
            return readRef(v, path, true, f.refType, false, nullptr);
        case FieldKind::ClipRef: {
            // An explicit null means no clip and is valid; a name the project does not know is an
            // error and does not fall back to none.
            if (v.is_null()) return ClipRef{};
            if (!v.is_string()) fail(path, "expected a clip name or null, got " + JsonReader::describe(v));
            if (ClipRef c = project.clip(v.string())) return c;
            fail(path, "unknown clip \"" + v.string() + "\" (declare it under \"clips\" in project.json)");
        }
        case FieldKind::TextureRef: {
            if (v.is_null()) return TextureRef{};
            if (!v.is_string()) fail(path, "expected a texture name or null, got " + JsonReader::describe(v));
            if (auto t = project.texture(v.string())) return *t;
            fail(path,
                 "unknown texture \"" + v.string() + "\" (declare it under \"textures\" in project.json)");
        }
        // readField handles these two itself. They arrive here only as the element kind of a list,
        // and nested lists are refused below.
        case FieldKind::Bindings:
        case FieldKind::List:
            break;
    }
    fail(path, std::string("a field of kind ") + fieldKindName(kind) + " cannot be read here");
}

// Plans a reference as indices, without building anything. Null gives a default PlannedRef unless
// typeRequired is set. For a component reference, targetType, when given, receives the type of the
// component found; on the other paths it is not written.
PlannedRef FilePlanner::readRef(const json& v, const JsonPath& path, bool component, std::type_index refType,
                                bool typeRequired, const TypeInfo** targetType) {
    PlannedRef r;
    if (v.is_null() && !typeRequired) return r;
    const char* expected = component
                               ? "null, {\"ref\": \"path\"} or {\"template\": \"file\"} (with an optional \"type\")"
                               : "null, {\"ref\": \"path\"} or {\"template\": \"file\"}";
    if (!v.is_object()) fail(path, std::string("expected ") + expected + ", got " + JsonReader::describe(v));
    if (component)
        checkKeys(v, path, {"ref", "template", "path", "type"}, "a component reference");
    else
        checkKeys(v, path, {"ref", "template", "path"}, "an object reference");
    // Equal answers mean both keys or neither, so this one comparison rejects both mistakes.
    if (v.contains("ref") == v.contains("template"))
        fail(path,
             "a reference gives exactly one of \"ref\" (an object of this file) and \"template\" (a template file)");

    // Holds the template's plan for the rest of the function, because in and target point into it.
    std::shared_ptr<const FilePlan> source;
    const FilePlan* in = &plan_;
    if (v.contains("ref")) {
        if (v.contains("path"))
            fail(path / "path", "\"path\" goes with \"template\"; \"ref\" is the path itself");
        r.kind = PlannedRef::Kind::Local;
        r.object = resolvePath(plan_, v["ref"], path / "ref");
    } else {
        // Goes through the same cycle and depth checks as placing an instance.
        source = templatePlan(v["template"], path / "template");
        in = source.get();
        r.kind = PlannedRef::Kind::Template;
        r.templateFile = source->file;
        // The index counts within the template's plan, and without "path" it is the template's
        // root. It is not shifted, since the template is not copied into this plan.
        r.object = v.contains("path") ? resolvePath(*source, v["path"], path / "path")
                                      : source->roots.front();
    }
    if (!component) return r;

    const PlannedObject& target = in->objects[r.object];
    const TypeInfo* wanted = nullptr;
    if (v.contains("type")) {
        const JsonPath tp = path / "type";
        const json& t = v["type"];
        if (!t.is_string()) fail(tp, "expected a component type name, got " + JsonReader::describe(t));
        wanted = Registry::instance().find(t.string());
        if (!wanted) fail(tp, "unknown component type \"" + t.string() + "\"");
        // A "type" may only narrow what the field accepts: it has to be the field's type or one
        // that planner_.isA accepts for it.
        if (!planner_.isA(*wanted, refType))
            fail(tp, "the field holds a " + typeName(refType) + ", and a " + wanted->name + " is not one");
    } else if (typeRequired) {
        fail(path, "a binding's target names its component: add \"type\"");
    }
    // The first match wins. A given "type" must match exactly, otherwise any component that fits
    // refType will do. For components X, Y, Y and type Y the result is 1, and the second Y cannot
    // be chosen.
    for (size_t i = 0; i < target.components.size(); ++i) {
        const TypeInfo* t = target.components[i].type;
        if (wanted ? t == wanted : planner_.isA(*t, refType)) {
            r.component = static_cast<int>(i);
            if (targetType) *targetType = t;
            return r;
        }
    }
    fail(path, "object \"" + target.name + "\"" + (in == &plan_ ? "" : " of " + in->file) + " has no " +
                   (wanted ? wanted->name : typeName(refType)) + " component");
}

// Resolves the target before the operation, because the allowed operations depend on the target
// component's type.
PlannedBinding FilePlanner::readBinding(const json& v, const JsonPath& path) {
    if (!v.is_object())
        fail(path, "expected a binding {\"target\": {...}, \"operation\": \"Name\"}, got " + JsonReader::describe(v));
    checkKeys(v, path, {"target", "operation", "argument"}, "a binding");
    PlannedBinding b;
    const TypeInfo* type = nullptr;
    // typeRequired is true, so null and a missing "type" are both refused. readRef therefore
    // either throws or sets type, which makes the use of type below valid.
    b.target = readRef(require(v, "target", path, "the target component"), path / "target", true,
                       typeid(Component), true, &type);
    const JsonPath op = path / "operation";
    const json& name = require(v, "operation", path, "the operation's name");
    if (!name.is_string()) fail(op, "expected an operation name, got " + JsonReader::describe(name));
    b.operation = name.string();
    const OperationInfo* info = type->operation(b.operation);
    if (!info)
        fail(op, type->name + " has no operation \"" + b.operation + "\" (operations: " +
                     listOf(type->operations, [](const OperationInfo& o) { return o.name; }) + ")");
    if (v.contains("argument")) b.argument = readInt(v["argument"], path / "argument");
    if (info->takesInt && !b.argument)
        fail(path, "operation " + b.operation + " of " + type->name + " takes an int \"argument\"");
    if (!info->takesInt && b.argument)
        fail(path / "argument",
             "operation " + b.operation + " of " + type->name + " takes no argument");
    return b;
}

bool FilePlanner::readBool(const json& v, const JsonPath& path) const {
    if (!v.is_boolean()) fail(path, "expected true or false, got " + JsonReader::describe(v));
    return v.boolean();
}

// Accepts the whole int32_t range and nothing beyond: 2147483647 and -2147483648 pass, 2147483648
// fails rather than wrapping.
int32_t FilePlanner::readInt(const json& v, const JsonPath& path) const {
    const bool fits =
        (v.is_number_unsigned() && v.number<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())) ||
        (v.is_number_integer() && !v.is_number_unsigned() && v.number<int64_t>() >= std::numeric_limits<int32_t>::min() &&
         v.number<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) fail(path, "expected a 32-bit integer, got " + JsonReader::describe(v));
    return static_cast<int32_t>(v.number<int64_t>());
}

float FilePlanner::readFloat(const json& v, const JsonPath& path) const {
    // The 0.0 only stands in for a non-number, so that number() is not called on one; the next
    // line rejects that case.
    const double d = v.is_number() ? v.number<double>() : 0.0;
    if (!v.is_number() || !std::isfinite(d)) fail(path, "expected a number, got " + JsonReader::describe(v));
    // Compared as double before the cast, since converting a double outside float's range is
    // undefined. 1e39 is refused, while a tiny value such as 1e-50 is accepted and becomes 0.
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        fail(path, "expected a number within the float range (about -3.4e38 to 3.4e38), got " + JsonReader::describe(v) +
                       ", beyond it");
    return static_cast<float>(d);
}

// Needs exactly N numbers; shorter arrays are not padded. A bad part is reported with its own
// index in the path.
template <int N>
glm::vec<N, float> FilePlanner::readVec(const json& v, const JsonPath& path) const {
    if (!v.is_array() || v.size() != N)
        fail(path, "expected an array of " + std::to_string(N) + " numbers, got " + JsonReader::describe(v));
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i)
        out[i] = readFloat(v[static_cast<size_t>(i)], path / static_cast<size_t>(i));
    return out;
}
// The template's body is visible only in this source file, while the transform code in
// FilePlanner.cpp also calls readVec<3>; this line provides the definition it links against.
template glm::vec<3, float> FilePlanner::readVec<3>(const json&, const JsonPath&) const;

// Both forms end as four floats, with alpha 1 when it is not given. Hex parts land in 0 to 1,
// whereas array parts are taken as written and not clamped.
Color FilePlanner::readColor(const json& v, const JsonPath& path) const {
    const char* expected = "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\", got ";
    if (v.is_string()) {
        const std::string& s = v.string();
        auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        float parts[4] = {1, 1, 1, 1};
        bool ok = s.size() == 7 || s.size() == 9;
        // The length is tested first and && stops there, so s[0] is not read from an empty string.
        ok = ok && s[0] == '#';
        // Takes two digits at a time: i = 1, 3, 5, 7 fill parts 0, 1, 2, 3. "#ff8000" gives
        // 255/255 = 1, 128/255 = about 0.502 and 0, and alpha stays 1. The odd lengths 7 and 9
        // ensure that s[i + 1] exists.
        for (size_t i = 1; ok && i < s.size(); i += 2) {
            const int hi = hex(s[i]), lo = hex(s[i + 1]);
            ok = hi >= 0 && lo >= 0;
            if (ok) parts[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        if (!ok) fail(path, expected + JsonReader::describe(v));
        return {parts[0], parts[1], parts[2], parts[3]};
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) fail(path, expected + JsonReader::describe(v));
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) parts[i] = readFloat(v[i], path / i);
    return {parts[0], parts[1], parts[2], parts[3]};
}

// Catches misspelt keys, which would otherwise be ignored without a word. It looks only at names:
// a missing key is the business of require, and values are checked where they are read.
void FilePlanner::checkKeys(const json& j, const JsonPath& path, std::initializer_list<std::string_view> keys,
                            const char* what) const {
    for (const auto& [key, value] : j.items()) {
        if (key.starts_with("//")) continue;  // a comment
        bool known = false;
        for (std::string_view k : keys) known = known || k == key;
        if (!known)
            fail(path / key, "unknown key \"" + key + "\" in " + what + " (expected " +
                                                   listOf(keys, [](std::string_view k) { return std::string(k); }) +
                                                   ")");
    }
}

// Checks presence only; the caller tests the type. The returned reference points into j and lives
// as long as the document does.
const FilePlanner::json& FilePlanner::require(const json& j, const char* key, const JsonPath& path,
                                              const char* what) const {
    const json* v = j.find(key);
    if (!v) fail(path, std::string("missing \"") + key + "\" (" + what + ")");
    return *v;
}

// Throws on every call, so callers rely on the code after it running only with valid input and
// need no return value for the failing branch.
void FilePlanner::fail(const JsonPath& path, const std::string& detail) const {
    throw SceneLoadError(file_, path.str(), detail);
}

}  // namespace pw
