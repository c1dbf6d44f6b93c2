/*
 * Reports a lost level when the player hits the fence while the stored mode is 1. The collision
 * handler relies on a controller found by a delayed lookup, so hits in the first 5 s have no
 * effect.
 */
#include "objectives/fenceScript.h"

#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(fenceScript) {
    t.op("gettingPlayer", &fenceScript::gettingPlayer);
}

void fenceScript::Start() {
    Invoke("gettingPlayer", kFindDelay);
}

void fenceScript::gettingPlayer() {
    controller_.find(*world());
}

void fenceScript::OnCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject();
    if (!other || other->tag() != "Player") return;
    // The mode is read on each hit, so a changed setting applies without restarting the fence.
    if (world()->prefs().getInt(PrefKeys::kMode) != 1) return;
    if (!controller_.found()) return;
    Log::info("Collision took place", &gameObject());
    controller_.gameOver();
}

}  // namespace pw
