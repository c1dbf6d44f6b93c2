#pragma once
// A named object in the scene: tag, layer, active flag, transform, components and children.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/Weak.h"

namespace pw {

// A component as a T, or nullptr. A type nothing derives from (final) is one comparison of the
// exact type, where a dynamic_cast walks the class tree: the types looked up every frame are final.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

class GameObject : public Entity {
public:
    GameObject();
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Templates are loaded but never live; they are copied with World::instantiate.
    bool isTemplate() const { return template_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void setParent(GameObject* parent, bool worldPositionStays = true);
    // Child by name, or by path "a/b/c"; inactive children included.
    GameObject* findChild(std::string_view path) const;
    bool isDescendantOf(const GameObject& ancestor) const;

    const std::vector<Component*>& components() const { return components_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // Adds an already built component (the scene loader builds them by type name).
    Component& attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (Component* c : components_)
            if (auto* t = componentAs<T>(c); t && !c->removalPending()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = componentAs<T>(c); t && !c->removalPending()) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects skipped unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (GameObject* c : children_)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class World;
    friend class Transform;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (GameObject* c : children_) c->collectInChildren<T>(out, includeInactive);
    }

    // In the order the per-frame passes of a town of thousands read an object: what a switched-on
    // check reads, then the parent beside the transform's local pose (a marker's pose in its car),
    // the world pose with its flags, and the names and lists last. (Aligning the object to a cache
    // line made a town slower: over-aligned allocations lie further apart.)
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;  // false while being built, and for templates
    bool template_ = false;
    bool survivesLoads_ = false;
    int scene_ = -1;  // build index of the scene that owns the object; -1 for none
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<GameObject*> children_;
    std::vector<Component*> components_;
};

// The component of type T on object, kept in `kept` between calls and looked up again only once
// the one found last has gone or is going, or sits on another object: a search of the components
// in every frame, for every car of a town, reads every component it passes.
template <class T>
T* keptComponent(Weak<T>& kept, const GameObject& object) {
    T* c = kept.get();
    if (!c || c->removalPending() || &c->gameObject() != &object) {
        c = object.getComponent<T>();
        kept = c;
    }
    return c;
}

// Switches an object on or off when it still exists (designers leave optional screens unset).
void setActive(const Weak<GameObject>& object, bool active);

}  // namespace pw
