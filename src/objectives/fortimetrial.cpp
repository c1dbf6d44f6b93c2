/*
 * Counts a time budget down by frame time and ends the level once it is spent. Start loads the
 * budget, and the two switch ops set the flag that Update tests, so the clock can pause and
 * resume. On expiry Update clears that flag itself, which keeps the time-out from repeating each
 * frame, and then schedules the mute by name.
 */
#include "objectives/fortimetrial.h"

#include <cmath>
#include <cstdio>

#include "level/GameControllerScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Text.h"

namespace pw {

PW_REGISTER(fortimetrial) {
    using F = fortimetrial;
    t.field("startingtime", &F::startingtime)
        .field("currenttime", &F::currenttime)
        .field("yes", &F::yes)
        .field("countdowntxt", &F::countdowntxt)
        .field("gameovermenu", &F::gameovermenu)
        .field("bikeUI", &F::bikeUI)
        .field("backgroundsound", &F::backgroundsound)
        .field("GameManager", &F::GameManager)
        .op("setactivebool", &F::setactivebool)
        .op("setdeactivebool", &F::setdeactivebool)
        .op("audiosourcsdeactivate", &F::audiosourcsdeactivate);
}

// Not-a-number and infinite values become 0 before the integer casts, which are undefined for
// them. As an example, 3725.9 s gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as 1:02:05.
std::string fortimetrial::countdownText(float seconds) {
    // The last frame overshoots below zero; a clock never shows a negative time.
    const double t = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    // Hours wrap after a day: 90000 s is 25 hours and shows as 1:00:00.
    const long long hours = static_cast<long long>(t / 3600) % 24;
    const long long minutes = static_cast<long long>(t / 60) % 60;
    const long long secs = static_cast<long long>(std::fmod(t, 60.0));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, secs);
    return text;
}

void fortimetrial::Start() {
    // Replaces whatever value currenttime was given through its registered field.
    currenttime = startingtime;
    setActive(gameovermenu, false);
}

void fortimetrial::Update() {
    if (!yes) return;
    currenttime -= world()->deltaTime();
    if (GameObject* holder = countdowntxt.get())
        if (Text* text = holder->getComponent<Text>()) text->text = countdownText(currenttime);
    // The text is written before this test, so the frame that ends the countdown still gets to
    // show 0:00:00.
    if (currenttime > 0) return;
    setActive(bikeUI, false);
    yes = false;
    if (GameControllerScript* gc = GameManager.get())
        gc->gameOver();
    else
        Log::warning("fortimetrial: GameManager is not set; the time-out ends nothing", &gameObject());
    setActive(backgroundsound, false);
    Invoke("audiosourcsdeactivate", kMuteDelay);
}

void fortimetrial::setactivebool() {
    yes = true;
}

void fortimetrial::setdeactivebool() {
    yes = false;
}

void fortimetrial::audiosourcsdeactivate() {
    // This acts on the listener, not on single sources, and nothing here raises the volume again.
    world()->setListenerVolume(0);
}

}  // namespace pw
