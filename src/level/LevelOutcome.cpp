/*
 * Finds the controller that runs the level and passes a lost game on to it. find has to run first,
 * because gameOver and found read the two references it fills.
 */
#include "level/LevelOutcome.h"

#include "level/BackupGameControllerScript.h"
#include "level/GameControllerScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace pw {

bool LevelOutcome::find(World& world) {
    // Reset first, so a failed search leaves no earlier controller behind.
    main = nullptr;
    truck = nullptr;
    if (GameObject* gc = world.findWithTag("GameController")) {
        main = gc->getComponent<GameControllerScript>();
        truck = gc->getComponent<BackupGameControllerScript>();
    }
    return found();
}

bool LevelOutcome::found() const {
    return main || truck;
}

void LevelOutcome::gameOver() const {
    if (GameControllerScript* gc = main.get())
        gc->gameOver();
    else if (BackupGameControllerScript* tc = truck.get())
        tc->gameOver();
}

}  // namespace pw
