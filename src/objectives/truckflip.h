#pragma once
// Pro-mode flip watcher: a vehicle that lies on its side or roof for kFailTime seconds in a row
// loses the level. Short tilts (a wheelie, a bump) never add up: the count starts again
// whenever the vehicle is upright.
#include "level/LevelOutcome.h"
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class truckflip : public Component {
public:
    float flipTime = 0;  // seconds on the side or roof without a break

    static constexpr float kStartDelay = 10.0f;  // the vehicle is looked up this late
    static constexpr float kFailTime = 4.0f;
    static constexpr float kLow = 60.0f, kHigh = 300.0f;  // an angle strictly between is tipped over

    void Start() override;
    void Update() override;

    void findPlayer();

    // Roll or pitch (0 ... 360 degrees) strictly between kLow and kHigh.
    static bool tippedOver(float roll, float pitch);

private:
    Weak<GameObject> player_;
    LevelOutcome controller_;  // a bike level's or a truck level's
    bool failed_ = false;
};

}  // namespace pw
