#pragma once
// A car waiting at the right-hand kerb to pull out, that gives way to the player: while he comes
// up behind it or is alongside, or another traffic car comes along the lane it would pull into,
// it stands with its indicators blinking (its `Traffic` held, its "AI" child off). Once he has
// gone by (or, having come near, is far behind) and the lane is clear, it pulls out: it takes the
// tag "traffic", its `Traffic` and rig drive it along its route like any path car, looking ahead
// for him. At the end of an open route it parks again with the tag it had, its `Traffic` off.
//
// It manages the `Traffic` on its own object: do not put the car under a `Load` parent, whose
// pass would switch that `Traffic` on while the car waits.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class AIRig;
class Traffic;

class GiveWay final : public Component {
public:
    std::vector<Weak<GameObject>> indicators;  // lamps that blink while it waits
    float notice = 50;       // the player this close and not past it: it gives way to him
    float clearAhead = 10;   // he is past once this far ahead of the car's middle
    float farBehind = 80;    // ... or, once he came near, this far off without passing
    float laneWidth = 5;     // traffic up to this far to its left is in the lane it pulls into
    float clearFor = 1;      // seconds the way stays clear before it pulls out
    float blinkPeriod = 0.8f;
    float signalAfter = 2;   // seconds the indicators keep blinking once it has pulled out

    enum class State { Waiting, Out, Parked };
    State state() const { return state_; }
    bool playerNoticed() const { return noticed_; }

    void Start() override;
    void Update() override;

private:
    bool playerClear();
    bool laneClear() const;
    void pullOut();
    void park();
    void blink(bool on);
    Traffic* traffic() const;
    AIRig* rig() const;

    State state_ = State::Waiting;
    bool noticed_ = false;
    double clearSince_ = -1;
    double outAt_ = 0;
    std::string restTag_;
    Weak<GameObject> end_;  // the last point of the rig's open route, where it parks again
};

}  // namespace pw
