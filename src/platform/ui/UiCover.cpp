/*
 * Decides whether a cover is declared to lie over a given object.
 */
#include "platform/ui/UiCover.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(UiCover) {
    t.field("covers", &UiCover::covers);
}

bool UiCover::liesOver(const GameObject& object) const {
    if (covers.empty()) return true;
    // Expired entries are skipped, so a list holding only those covers nothing, unlike an empty
    // list.
    for (const Weak<GameObject>& c : covers)
        if (const GameObject* target = c.get(); target && (target == &object || object.isDescendantOf(*target)))
            return true;
    return false;
}

}  // namespace pw
