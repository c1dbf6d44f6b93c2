/*
 * Copies planned values into a component's registered field. The switch in write uses the element
 * kind for a list, so one case serves a single field and a list of the same type, and the helpers
 * then tell the two apart. References go through the caller's resolve to become entities. Planned
 * scalars must already hold the field's exact C++ type, because std::get converts nothing.
 */
#include "platform/scene/FieldWriter.h"


#include "platform/core/GameObject.h"

namespace pw {
namespace {

template <class V>
void writeValue(const FieldInfo& f, Component& c, const PlannedField& p) {
    if (f.kind == FieldKind::List) {
        auto& list = fieldRef<std::vector<V>>(f, c);
        // The plan replaces the old contents, so an empty plan leaves an empty list.
        list.clear();
        list.reserve(p.values.size());
        for (const PlannedScalar& v : p.values) list.push_back(std::get<V>(v));
    } else {
        // A single field needs at least one planned value, as front on an empty vector is
        // undefined.
        fieldRef<V>(f, c) = std::get<V>(p.values.front());
    }
}

// Enum fields are written through the registry's typed int access.
void writeEnum(const FieldInfo& f, Component& c, const PlannedField& p) {
    // setEnum writes by index, so a list must have its final size first; a single field uses index
    // 0.
    if (f.kind == FieldKind::List) f.resizeList(c, p.values.size());
    for (size_t i = 0; i < p.values.size(); ++i) f.setEnum(c, i, std::get<int32_t>(p.values[i]));
}

}  // namespace

void FieldWriter::write(Component& c, const PlannedField& p, const Resolve& resolve) {
    const FieldInfo& f = *p.field;
    switch (f.kind == FieldKind::List ? f.element : f.kind) {
        case FieldKind::Bool:
            writeValue<bool>(f, c, p);
            return;
        case FieldKind::Int:
            writeValue<int32_t>(f, c, p);
            return;
        case FieldKind::Float:
            writeValue<float>(f, c, p);
            return;
        case FieldKind::String:
            writeValue<std::string>(f, c, p);
            return;
        case FieldKind::Enum:
            writeEnum(f, c, p);
            return;
        case FieldKind::Vec2:
            writeValue<Vec2>(f, c, p);
            return;
        case FieldKind::Vec3:
            writeValue<Vec3>(f, c, p);
            return;
        case FieldKind::Vec4:
            writeValue<Vec4>(f, c, p);
            return;
        case FieldKind::Color:
            writeValue<Color>(f, c, p);
            return;
        case FieldKind::ClipRef:
            writeValue<ClipRef>(f, c, p);
            return;
        case FieldKind::TextureRef:
            writeValue<TextureRef>(f, c, p);
            return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            // Size a list, then let the registry's typed visitor set each element.
            if (f.kind == FieldKind::List) f.resizeList(c, p.values.size());
            size_t i = 0;
            f.visitRefs(c, [&](WeakBase& w) {
                // The visitor passes no index, so i counts the visits; the check keeps a reference
                // without a planned value from reading past the end.
                if (i < p.values.size()) w.resetEntity(resolve(std::get<PlannedRef>(p.values[i])));
                ++i;
            });
            return;
        }
        case FieldKind::Bindings: {
            auto& list = fieldRef<std::vector<ButtonBinding>>(f, c);
            // Bindings are rebuilt from the plan, not appended to those already there.
            list.clear();
            for (const PlannedBinding& b : p.bindings) {
                ButtonBinding out;
                out.target.resetEntity(resolve(b.target));
                out.operation = b.operation;
                out.argument = b.argument;
                list.push_back(std::move(out));
            }
            return;
        }
        // Reached only when a list's element kind is itself List; nothing is written.
        case FieldKind::List:
            return;
    }
}

}  // namespace pw
