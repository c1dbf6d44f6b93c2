/*
 * Runs the overlay as a chain of delayed calls. Start hides the Helicopter object and shows the
 * loading screen, then each step shows its text and schedules the next step by name. The last
 * step, end, swaps the overlay for the scene and its panels. No step counter is kept: the pending
 * Invoke is the only record of progress.
 */
#include "menu/forloadingscreen.h"

#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(forloadingscreen) {
    using F = forloadingscreen;
    // The op names are the strings passed to Invoke below, so a method's op and its Invoke have to
    // be renamed together.
    t.field("Helicopter", &F::Helicopter)
        .field("loadingscreen", &F::loadingscreen)
        .field("text1", &F::text1)
        .field("text2", &F::text2)
        .field("text3", &F::text3)
        .field("text4", &F::text4)
        .field("wait1", &F::wait1)
        .field("wait2", &F::wait2)
        .field("wait3", &F::wait3)
        .field("wait4", &F::wait4)
        .field("LoginBonus", &F::LoginBonus)
        .field("OtherGamesAd", &F::OtherGamesAd)
        .op("textoneshow", &F::textoneshow)
        .op("texttwoshow", &F::texttwoshow)
        .op("textthreeshow", &F::textthreeshow)
        .op("textfourshow", &F::textfourshow)
        .op("end", &F::end);
}

void forloadingscreen::Start() {
    setActive(Helicopter, false);
    setActive(loadingscreen, true);
    setActive(text1, false);
    setActive(text2, false);
    setActive(text3, false);
    // Each wait runs from the previous step, not from Start: waits of 1, 2, 2 and 2 show the texts
    // at 1, 3, 5 and 7 seconds and reach end at 10.
    Invoke("textoneshow", wait1);
}

void forloadingscreen::textoneshow() {
    setActive(text1, true);
    Invoke("texttwoshow", wait2);
}

void forloadingscreen::texttwoshow() {
    setActive(text1, false);
    setActive(text2, true);
    Invoke("textthreeshow", wait3);
}

void forloadingscreen::textthreeshow() {
    setActive(text1, false);
    setActive(text2, false);
    setActive(text3, true);
    Invoke("textfourshow", wait4);
}

void forloadingscreen::textfourshow() {
    setActive(text1, false);
    setActive(text2, false);
    setActive(text3, false);
    setActive(text4, true);
    Invoke("end", kLastHintSeconds);
}

void forloadingscreen::end() {
    setActive(Helicopter, true);
    setActive(text1, false);
    setActive(text2, false);
    setActive(text3, false);
    setActive(text4, false);
    setActive(loadingscreen, false);
    setActive(LoginBonus, true);
    // Any stored value other than 1 leaves OtherGamesAd as the scene has it; it is not hidden
    // here.
    if (world()->prefs().getInt(PrefKeys::kFirstRunComplete) == 1) setActive(OtherGamesAd, true);
}

}  // namespace pw
