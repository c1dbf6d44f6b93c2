#pragma once
// On the player vehicle: shows its blob shadows only while it is on a city road ("cityRoad"
// trigger zones). The shadows are looked up 2 s after start, once the spawn has made them.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class shadowControll : public Component {
public:
    Weak<GameObject> truckShadow;
    Weak<GameObject> trailerShadow;
    bool activateTrigger = false;

    static constexpr float kLookupDelay = 2.0f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void findShadows();

    // The levels whose vehicle tows no trailer.
    static bool hasNoTrailer(int32_t buildIndex);

private:
    void showShadows(bool on);
};

}  // namespace pw
