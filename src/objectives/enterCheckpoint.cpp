/*
 * Keeps a checkpoint dormant until the route reaches it. The arrow's Target is the shared state:
 * each update compares it with this object and sets the particle effect, renderer and collider to
 * match. The player's entry then schedules removal and asks the route to change its target.
 */
#include "objectives/enterCheckpoint.h"

#include "objectives/Checkpoints.h"
#include "objectives/lookAtDest.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/kits/minimap/MiniMapItem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Renderer.h"

namespace pw {

PW_REGISTER(enterCheckpoint) {
    t.field("arrowScript", &enterCheckpoint::arrowScript).field("checkpoints", &enterCheckpoint::checkpoints);
}

void enterCheckpoint::Start() {
    if (!arrowScript) arrowScript = world()->findObjectOfType<lookAtDest>();
    if (!checkpoints) checkpoints = world()->findObjectOfType<Checkpoints>();
}

bool enterCheckpoint::isCurrent() const {
    const lookAtDest* arrow = arrowScript.get();
    // With no arrow the answer is false, so the checkpoint stays hidden and cannot be entered.
    return arrow && arrow->Target.get() == &gameObject();
}

void enterCheckpoint::Update() {
    // Only the current checkpoint shows its marker (its sparkle and its glow) and can be entered.
    const bool current = isCurrent();
    if (ParticleEmitter* sparkle = gameObject().getComponent<ParticleEmitter>()) {
        // Play and Stop are called only when the effect's state differs from the wanted one, not
        // on each frame.
        if (current && !sparkle->playing) sparkle->Play();
        if (!current && sparkle->playing) sparkle->Stop();
    }
    if (Renderer* marker = gameObject().getComponent<Renderer>()) marker->setEnabled(current);
    // This is what keeps the player from triggering a checkpoint out of turn, as the trigger
    // handler does not test isCurrent itself.
    if (BoxCollider* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(current);
}

void enterCheckpoint::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "Player") return;
    const auto& kids = gameObject().children();
    // Only the first child is searched for the map icon, so the order of the children matters.
    if (!kids.empty())
        if (MiniMapItem* item = kids.front()->getComponent<MiniMapItem>()) item->Hide();
    // The delay of 0.1 s means this object still exists while the route changes its target.
    world()->destroy(gameObject(), kRemoveDelay);
    if (Checkpoints* route = checkpoints.get()) route->changeTarget();
}

}  // namespace pw
