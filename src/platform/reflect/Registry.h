#pragma once
// Type registry: each component type registers once, with its editable fields and its
// callable operations. The scene loader, button bindings, timed calls and the scenario runner
// all read it.
//
//   PW_REGISTER(Lamp) {
//       t.field("on", &Lamp::on).field("target", &Lamp::target).op("Toggle", &Lamp::Toggle);
//   }
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/reflect/Assets.h"

namespace pw {

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Color,
    ObjectRef,     // Weak<GameObject>: a scene object by path or a template by file
    ComponentRef,  // Weak<T> for a component type T
    ClipRef,       // ClipRef: an audio clip by name
    TextureRef,    // TextureRef: an image by name
    Bindings,      // std::vector<ButtonBinding>
    List,          // std::vector of one of the kinds above (not of lists)
};

const char* fieldKindName(FieldKind kind);

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    std::optional<int> valueOf(std::string_view name) const;
    const std::string* nameOf(int value) const;
};

// One bound action of a button: an operation of a target component, with an optional int.
struct ButtonBinding {
    Weak<Component> target;
    std::string operation;
    std::optional<int32_t> argument;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind element = FieldKind::Int;    // for lists
    std::type_index refType = typeid(void);  // component type for ComponentRef (and lists of them)
    std::type_index enumType = typeid(void);
    std::function<void*(Component&)> address;
    // Content rule for string values (and string list elements): an error text, or nullopt
    // when the value is fine. The scene loader applies it, so bad content fails the load.
    std::function<std::optional<std::string>(std::string_view)> checkText;
    // Content rule for lists: a component from a file must give at least this many entries.
    size_t minEntries = 0;
    // Content rule for numbers (each part of a vector): a file must not give less (a negative
    // mass or box size loads a body that flies off).
    std::optional<double> atLeast;
    // Typed access where the element type is known only here: lists are resized in place, and
    // enums (scalar: index 0; list: element i) are read and written as their int value.
    std::function<size_t(const Component&)> listSize;
    std::function<void(Component&, size_t)> resizeList;
    std::function<int32_t(const Component&, size_t)> getEnum;
    std::function<void(Component&, size_t, int32_t)> setEnum;
    // Visits every reference the field holds (refs, lists of refs, binding targets).
    std::function<void(Component&, const std::function<void(WeakBase&)>&)> visitRefs;

    FieldKind valueKind() const { return kind == FieldKind::List ? element : kind; }
    const EnumInfo* enumInfo() const;
};

struct OperationInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int32_t)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    // true when the component's object is of the type (dynamic check through the registry)
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    uint8_t hooks = kHookAll;  // per-frame hooks the type overrides

    const FieldInfo* field(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsWeak : std::false_type {};
template <class T>
struct IsWeak<Weak<T>> : std::true_type {
    using Target = T;
};

template <class V>
constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<V, int32_t>) return FieldKind::Int;
    else if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
    else if constexpr (std::is_enum_v<V>) return FieldKind::Enum;
    else if constexpr (std::is_same_v<V, Vec2>) return FieldKind::Vec2;
    else if constexpr (std::is_same_v<V, Vec3>) return FieldKind::Vec3;
    else if constexpr (std::is_same_v<V, Vec4>) return FieldKind::Vec4;
    else if constexpr (std::is_same_v<V, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<V, Weak<GameObject>>) return FieldKind::ObjectRef;
    else if constexpr (IsWeak<V>::value) {
        static_assert(std::is_base_of_v<Component, typename IsWeak<V>::Target>, "Weak<T> fields need a component T");
        return FieldKind::ComponentRef;
    } else if constexpr (std::is_same_v<V, ClipRef>) return FieldKind::ClipRef;
    else if constexpr (std::is_same_v<V, TextureRef>) return FieldKind::TextureRef;
    else {
        static_assert(sizeof(V) == 0, "unsupported field type");
        return FieldKind::Int;
    }
}
}  // namespace detail

template <class T>
class TypeBuilder;

class Registry {
public:
    static Registry& instance();

    template <class T>
    static bool add(const char* name, void (*describe)(TypeBuilder<T>&));
    template <class E>
    static bool addEnum(const char* name, std::vector<std::pair<std::string, int>> values) {
        instance().enums_[typeid(E)] = EnumInfo{name, std::move(values)};
        return true;
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The registered type of a live component (its most derived registered type).
    const TypeInfo* typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }
    const EnumInfo* findEnum(std::type_index type) const;
    std::vector<const TypeInfo*> types() const;

private:
    void put(TypeInfo info);
    std::map<std::string, TypeInfo, std::less<>> byName_;
    std::map<std::type_index, std::string> names_;
    std::map<std::type_index, EnumInfo> enums_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V, class C>
    TypeBuilder& field(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        if constexpr (detail::IsVector<V>::value && !std::is_same_v<V, std::vector<ButtonBinding>>) {
            using E = typename detail::IsVector<V>::Element;
            f.kind = FieldKind::List;
            f.element = detail::kindOf<E>();
            describeValue<E>(f);
            f.listSize = [member](const Component& c) { return (static_cast<const T&>(c).*member).size(); };
            f.resizeList = [member](Component& c, size_t n) { (static_cast<T&>(c).*member).assign(n, E{}); };
            if constexpr (std::is_enum_v<E>) {
                f.getEnum = [member](const Component& c, size_t i) {
                    return static_cast<int32_t>((static_cast<const T&>(c).*member).at(i));
                };
                f.setEnum = [member](Component& c, size_t i, int32_t v) {
                    (static_cast<T&>(c).*member).at(i) = static_cast<E>(v);
                };
            }
            if constexpr (detail::IsWeak<E>::value)
                f.visitRefs = [member](Component& c, const std::function<void(WeakBase&)>& fn) {
                    for (auto& w : static_cast<T&>(c).*member) fn(w);
                };
        } else if constexpr (std::is_same_v<V, std::vector<ButtonBinding>>) {
            f.kind = FieldKind::Bindings;
            f.visitRefs = [member](Component& c, const std::function<void(WeakBase&)>& fn) {
                for (ButtonBinding& b : static_cast<T&>(c).*member) fn(b.target);
            };
        } else {
            f.kind = detail::kindOf<V>();
            describeValue<V>(f);
            if constexpr (std::is_enum_v<V>) {
                f.getEnum = [member](const Component& c, size_t) {
                    return static_cast<int32_t>(static_cast<const T&>(c).*member);
                };
                f.setEnum = [member](Component& c, size_t, int32_t v) { static_cast<T&>(c).*member = static_cast<V>(v); };
            }
            if constexpr (detail::IsWeak<V>::value)
                f.visitRefs = [member](Component& c, const std::function<void(WeakBase&)>& fn) {
                    fn(static_cast<T&>(c).*member);
                };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Adds a content rule to the field declared last (see FieldInfo::checkText).
    TypeBuilder& checkText(std::function<std::optional<std::string>(std::string_view)> rule) {
        if (!info_.fields.empty()) info_.fields.back().checkText = std::move(rule);
        return *this;
    }

    // The number field declared last must be given as at least min (see FieldInfo::atLeast).
    TypeBuilder& atLeast(double min) {
        if (!info_.fields.empty()) info_.fields.back().atLeast = min;
        return *this;
    }

    // The list field declared last must be given with at least n entries (see FieldInfo).
    TypeBuilder& minEntries(size_t n) {
        if (!info_.fields.empty()) info_.fields.back().minEntries = n;
        return *this;
    }

    template <class C>
    TypeBuilder& op(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(
            {name, false, [fn](Component& c, int32_t) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C>
    TypeBuilder& op(const char* name, void (C::*fn)(int32_t)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(
            {name, true, [fn](Component& c, int32_t v) { (static_cast<T&>(c).*fn)(v); }});
        return *this;
    }
    // Inherit the fields and operations a registered base type declared.
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeBuilder<B> b(info_);
        B::describeBase(b);
        return *this;
    }

private:
    template <class V>
    void describeValue(FieldInfo& f) {
        if constexpr (std::is_enum_v<V>) {
            // Enum fields are read and written as int32.
            static_assert(sizeof(V) == sizeof(int32_t), "register only int-sized enums");
            f.enumType = typeid(V);
        }
        if constexpr (detail::IsWeak<V>::value) {
            if constexpr (!std::is_same_v<V, Weak<GameObject>>) f.refType = typeid(typename detail::IsWeak<V>::Target);
        }
    }
    TypeInfo& info_;
};

template <class T>
bool Registry::add(const char* name, void (*describe)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_copy_constructible_v<T>)
        info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // A hook that T does not override still has the base's member type.
    using Hook = void (Component::*)();
    info.hooks = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) info.hooks |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), Hook>) info.hooks |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), Hook>) info.hooks |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::OnGUI), Hook>) info.hooks |= kHookOnGUI;
    using CollisionHook = void (Component::*)(const Collision&);
    if (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
        !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
        info.hooks |= kHookCollision;
    TypeBuilder<T> builder(info);
    describe(builder);
    instance().put(std::move(info));
    return true;
}

// Reads and writes a field's value through the registry (used by loaders, the runner, copies).
template <class V>
V& fieldRef(const FieldInfo& f, Component& c) {
    return *static_cast<V*>(f.address(c));
}

}  // namespace pw

#define PW_REGISTER(T)                                                                          \
    static void pwDescribe_##T(::pw::TypeBuilder<T>& t);                                        \
    [[maybe_unused]] static const bool pwRegistered_##T = ::pw::Registry::add<T>(#T, &pwDescribe_##T); \
    static void pwDescribe_##T([[maybe_unused]] ::pw::TypeBuilder<T>& t)

#define PW_REGISTER_ENUM(E, ...) \
    [[maybe_unused]] static const bool pwRegisteredEnum_##E = ::pw::Registry::addEnum<E>(#E, __VA_ARGS__)
