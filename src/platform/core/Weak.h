#pragma once
// Weak references across objects: they read as none once their target has been removed.
#include <cstddef>
#include <vector>

#include "platform/core/Entity.h"

namespace pw {

class WeakBase {
public:
    WeakBase() = default;
    explicit WeakBase(const Entity* e);

    // Read for every reference in every frame: inline, straight from the world's slot table.
    Entity* getEntity() const {
        if (!slots_ || handle_.index >= slots_->size()) return nullptr;
        const EntitySlot& s = (*slots_)[handle_.index];
        return s.generation == handle_.generation ? s.entity.get() : nullptr;
    }
    void resetEntity(const Entity* e);
    void reset() {
        world_ = nullptr;
        slots_ = nullptr;
        handle_ = {};
    }
    bool operator==(const WeakBase& o) const { return world_ == o.world_ && handle_ == o.handle_; }
    Handle handle() const { return handle_; }
    World* world() const { return world_; }

private:
    World* world_ = nullptr;
    const std::vector<EntitySlot>* slots_ = nullptr;  // world_'s
    Handle handle_;
};

template <class T>
class Weak : public WeakBase {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(const T* p) : WeakBase(p) {}

    T* get() const { return static_cast<T*>(getEntity()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Weak& operator=(const T* p) {
        resetEntity(p);
        return *this;
    }
    Weak& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
};

}  // namespace pw
