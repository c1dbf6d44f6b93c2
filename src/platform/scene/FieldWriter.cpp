#include "platform/scene/FieldWriter.h"

#include <cstring>

#include "platform/core/GameObject.h"

namespace pw {
namespace {

template <class V>
void writeValue(const FieldInfo& f, Component& c, const PlannedField& p) {
    if (f.kind == FieldKind::List) {
        auto& list = fieldRef<std::vector<V>>(f, c);
        list.clear();
        list.reserve(p.values.size());
        for (const PlannedScalar& v : p.values) list.push_back(std::get<V>(v));
    } else {
        fieldRef<V>(f, c) = std::get<V>(p.values.front());
    }
}

// Enum fields are written through their int: the registry admits only int32-sized enums.
void writeEnum(const FieldInfo& f, Component& c, const PlannedField& p) {
    if (f.kind == FieldKind::List) {
        // std::vector<E> of an int-wide E has the layout of std::vector<int32_t>.
        auto& list = *static_cast<std::vector<int32_t>*>(f.address(c));
        list.clear();
        for (const PlannedScalar& v : p.values) list.push_back(std::get<int32_t>(v));
    } else {
        const int32_t v = std::get<int32_t>(p.values.front());
        std::memcpy(f.address(c), &v, sizeof v);
    }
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
            if (f.kind == FieldKind::List && f.element == FieldKind::ObjectRef) {
                fieldRef<std::vector<Weak<GameObject>>>(f, c).assign(p.values.size(), Weak<GameObject>());
            } else if (f.kind == FieldKind::List) {
                // The element type T of std::vector<Weak<T>> is known only to the registry; every
                // Weak<T> is a WeakBase and nothing more, so the vector has this layout.
                static_assert(sizeof(Weak<Component>) == sizeof(WeakBase));
                auto& list = *static_cast<std::vector<Weak<Component>>*>(f.address(c));
                list.assign(p.values.size(), Weak<Component>());
            }
            size_t i = 0;
            f.visitRefs(c, [&](WeakBase& w) {
                if (i < p.values.size()) w.resetEntity(resolve(std::get<PlannedRef>(p.values[i])));
                ++i;
            });
            return;
        }
        case FieldKind::Bindings: {
            auto& list = fieldRef<std::vector<ButtonBinding>>(f, c);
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
        case FieldKind::List:
            return;
    }
}

}  // namespace pw
