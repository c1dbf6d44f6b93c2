#include "platform/core/Weak.h"

#include "platform/core/World.h"

namespace pw {

WeakBase::WeakBase(const Entity* e) { resetEntity(e); }

void WeakBase::resetEntity(const Entity* e) {
    if (e && e->world()) {
        world_ = e->world();
        handle_ = e->handle();
    } else {
        reset();
    }
}

Entity* WeakBase::getEntity() const { return world_ ? world_->resolve(handle_) : nullptr; }

}  // namespace pw
