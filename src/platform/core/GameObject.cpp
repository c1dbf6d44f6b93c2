/*
 * Routes changes of tag, active state, parent and components through the world, so that its
 * records stay in step with the object. Tag and active state can also be set before the object has
 * a world, but setParent and attach need one. The searches walk the parent and child pointers
 * directly.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace pw {

GameObject::GameObject() : transform_(*this) {}
GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (world()) world()->indexTag(*this, old);
}

void GameObject::setActive(bool active) {
    if (world()) world()->setActive(*this, active);
    else activeSelf_ = active;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    world()->setParent(*this, parent, worldPositionStays);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The back pointer and the component list are both set before registerComponent, so the world
    // registers a component that already knows its object and is listed on it.
    c.object_ = this;
    world()->adopt(std::move(component));
    components_.push_back(&c);
    world()->registerComponent(c);
    return c;
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped: "a//b" and "/a/b" both find what "a/b" finds.
        if (name.empty()) continue;
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (c->name_ == name && !c->removalPending()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    // A path that is empty or only slashes never leaves this object, and that counts as not found.
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

void setActive(const Weak<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

}  // namespace pw
