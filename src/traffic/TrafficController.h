#pragma once
// Two-phase junction signal: the straight road and the turning road open in turn, 9 s each.
// Each phase switches scene objects (lights, barriers); it talks to no car.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class TrafficController : public Component {
public:
    std::vector<Weak<GameObject>> Straight;   // on when the straight road opens
    std::vector<Weak<GameObject>> Turn;       // off when the straight road opens
    std::vector<Weak<GameObject>> Straight1;  // on when the turning road opens
    std::vector<Weak<GameObject>> Turn1;      // off when the turning road opens

    void Start() override;

    void StraightRoad();
    void waitFromStraight();
    void TurnRoad();
    void waitFromTurn();
};

}  // namespace pw
