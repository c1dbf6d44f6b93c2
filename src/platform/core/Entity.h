#pragma once
// Objects and components are entities: they live in the world's slot table and are named by
// a handle {index, generation}. A handle to a freed slot never resolves again.
#include <cstdint>
#include <memory>

namespace pw {

class World;

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live entity
    bool operator==(const Handle&) const = default;
};

class Entity {
public:
    virtual ~Entity() = default;
    World* world() const { return world_; }
    Handle handle() const { return handle_; }
    // True from the moment removal was asked for until the entity is freed at the end of the frame.
    bool removalPending() const { return removalPending_; }

protected:
    Entity() = default;
    Entity(const Entity&) {}  // identity is never copied
    Entity& operator=(const Entity&) { return *this; }

private:
    friend class World;
    World* world_ = nullptr;
    Handle handle_;
    bool removalPending_ = false;
};

// One place in the world's slot table.
struct EntitySlot {
    std::unique_ptr<Entity> entity;
    uint32_t generation = 0;
};

}  // namespace pw
