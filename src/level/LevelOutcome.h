#pragma once
// The level controller of the scene, whichever kind it is: bike levels have the main one, truck
// levels the car-kit one. Hazards that end a level find it here by the tag "GameController".
#include "platform/core/Weak.h"

namespace pw {

class BackupGameControllerScript;
class GameControllerScript;
class World;

class LevelOutcome {
public:
    // Looks the controller up again; false when the scene has none.
    bool find(World& world);
    bool found() const;
    // Loses the level; nothing without a controller.
    void gameOver() const;

    Weak<GameControllerScript> main;
    Weak<BackupGameControllerScript> truck;
};

}  // namespace pw
