#include "objectives/fenceScript.h"

#include "level/GameControllerScript.h"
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
    if (GameObject* gc = world()->findWithTag("GameController")) controller_ = gc->getComponent<GameControllerScript>();
}

void fenceScript::OnCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject();
    if (!other || other->tag() != "Player") return;
    if (world()->prefs().getInt(PrefKeys::kMode) != 1) return;
    GameControllerScript* gc = controller_.get();
    if (!gc) return;
    Log::info("Collision took place", &gameObject());
    gc->gameOver();
}

}  // namespace pw
