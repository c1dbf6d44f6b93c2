#pragma once
// The time-trial countdown: runs on game time while `yes`, shows the time left, and loses the
// level when it runs out. Trigger zones (or buttons) bound to setactivebool / setdeactivebool
// start and stop it; a stop keeps the time left.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class GameControllerScript;

class fortimetrial : public Component {
public:
    float startingtime = 200;
    float currenttime = 0;
    bool yes = false;
    Weak<GameObject> countdowntxt;  // holds the Text that shows the time left
    Weak<GameObject> gameovermenu;
    Weak<GameObject> bikeUI;
    Weak<GameObject> backgroundsound;
    Weak<GameControllerScript> GameManager;

    static constexpr float kMuteDelay = 2.3f;

    void Start() override;
    void Update() override;

    void setactivebool();
    void setdeactivebool();
    void audiosourcsdeactivate();

    // "H:MM:SS" of a time in seconds, each part truncated; a time below 0 shows as 0:00:00.
    static std::string countdownText(float seconds);
};

}  // namespace pw
