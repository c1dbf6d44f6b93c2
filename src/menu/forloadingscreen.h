#pragma once
// The entry overlay of a scene: hint texts one after another, then it reveals the scene with
// the daily-reward panel (and the cross-promotion panel once the first run is complete).
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class GameObject;

class forloadingscreen : public Component {
public:
    Weak<GameObject> Helicopter;  // hidden while the overlay runs
    Weak<GameObject> loadingscreen;
    Weak<GameObject> text1, text2, text3, text4;
    float wait1 = 0, wait2 = 0, wait3 = 0, wait4 = 0;
    Weak<GameObject> LoginBonus;
    Weak<GameObject> OtherGamesAd;

    static constexpr float kLastHintSeconds = 3.0f;

    void Start() override;

    void textoneshow();
    void texttwoshow();
    void textthreeshow();
    void textfourshow();
    void end();

private:
};

}  // namespace pw
