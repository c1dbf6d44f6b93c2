/*
 * Binds a weak reference to an entity's world, slot table and handle, or empties it without an
 * entity or world.
 */
#include "platform/core/Weak.h"

#include "platform/core/World.h"

namespace pw {

WeakBase::WeakBase(const Entity* e) { resetEntity(e); }

void WeakBase::resetEntity(const Entity* e) {
    if (e && e->world()) {
        world_ = e->world();
        slots_ = &world_->slotTable();
        handle_ = e->handle();
    } else {
        reset();
    }
}

}  // namespace pw
