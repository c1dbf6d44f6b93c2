/*
 * Finds the player through the caller's weak reference, searching by tag again when that goes
 * stale.
 */
#include "traffic/PlayerRoot.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace pw {

GameObject* playerRoot(World& world, Weak<GameObject>& kept) {
    GameObject* player = kept.get();
    if (!player || !player->activeInHierarchy() || player->tag() != "Player") {
        player = world.findWithTag("Player");
        kept = player;
    }
    if (!player) return nullptr;
    while (player->parent()) player = player->parent();
    // `kept` stays on the tagged object, as its root may lack the tag tested above.
    return player;
}

}  // namespace pw
