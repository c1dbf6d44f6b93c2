/*
 * Drives the tutorial hints from what it reads afresh each frame: the Vertical axis, the two
 * sliders and the stored preferences. Update can show a trigger group, but it only ever hides
 * panels, so a panel that has been closed is not brought back from here. The component keeps no
 * state of its own beyond its links to the objects.
 */
#include "objectives/tutorialscript.h"

#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Slider.h"

namespace pw {

namespace {
// A slider counts as pushed past 0.8, or when it sits exactly at its end.
bool pushed(const Weak<Slider>& slider) {
    // A slider that is unset or gone counts as not pushed, so its steering hint stays up.
    const Slider* s = slider.get();
    return s && (s->value > 0.8f || s->value == 1.0f);
}
}  // namespace

void tutorialscript::Update() {
    const PrefStore& prefs = world()->prefs();
    // Any positive axis value is enough, whichever scheme is in use, so all three gas hints go
    // together; zero or a negative value leaves them as they are.
    if (world()->input().getAxis("Vertical") > 0) {
        setActive(gaspanel, false);
        setActive(gaspanel1, false);
        setActive(gaspanel2, false);
    }
    // A scheme's block runs while its one-time flag is 0 and its own preference is 1. The three
    // blocks are not exclusive: with two schemes switched on at once the later block wins, because
    // each one shows its group and hides the other two. Once the flag is no longer 0 the block is
    // skipped and the groups keep whatever state they had.
    if (prefs.getInt(PrefKeys::kOneTimeJoystick) == 0 && prefs.getInt(PrefKeys::kJoystick) == 1) {
        setActive(triggersforjoystick, true);
        setActive(triggerforbuttons, false);
        setActive(triggerfortilt, false);
        if (pushed(slider1)) setActive(joysctickright, false);
        if (pushed(slider2)) setActive(joystickleft, false);
    }
    if (prefs.getInt(PrefKeys::kOneTimeButtons) == 0 && prefs.getInt(PrefKeys::kButtons) == 1) {
        setActive(triggerforbuttons, true);
        setActive(triggersforjoystick, false);
        setActive(triggerfortilt, false);
    }
    if (prefs.getInt(PrefKeys::kOneTimeTilt) == 0 && prefs.getInt(PrefKeys::kTilt) == 1) {
        setActive(triggerfortilt, true);
        setActive(triggersforjoystick, false);
        setActive(triggerforbuttons, false);
    }
    // Tested every frame and after the blocks above, so a gas hint that gets shown again for a
    // finished scheme is hidden at the next Update.
    if (prefs.getInt(PrefKeys::kOneTimeJoystick) == 1) setActive(gaspanel, false);
    if (prefs.getInt(PrefKeys::kOneTimeButtons) == 1) setActive(gaspanel1, false);
    if (prefs.getInt(PrefKeys::kOneTimeTilt) == 1) setActive(gaspanel2, false);
}

// These write no preference, so closing a hint by hand does not mark its scheme as finished.
void tutorialscript::gaspanelofjoystick() { setActive(gaspanel, false); }
void tutorialscript::breakpanelofjoystick() { setActive(breakpanel, false); }
void tutorialscript::joystickrightpanel() { setActive(joysctickright, false); }
void tutorialscript::joystickleftpanel() { setActive(joystickleft, false); }
void tutorialscript::gasbuttonpanel() { setActive(gaspanel1, false); }
void tutorialscript::breakbuttonpanel() { setActive(breakpanel1, false); }
void tutorialscript::rightbuttonpanel() { setActive(rightbutton, false); }
void tutorialscript::leftbuttonpanel() { setActive(leftbutton, false); }
void tutorialscript::gasbuttonpanelfortilt() { setActive(gaspanel2, false); }
void tutorialscript::breakbuttonpanelfortilt() { setActive(breakpanel2, false); }
void tutorialscript::tiltbutton() { setActive(tiltpanel, false); }

}  // namespace pw

using pw::tutorialscript;
PW_REGISTER(tutorialscript) {
    using T = tutorialscript;
    t.field("triggersforjoystick", &T::triggersforjoystick)
        .field("triggerforbuttons", &T::triggerforbuttons)
        .field("triggerfortilt", &T::triggerfortilt)
        .field("gaspanel", &T::gaspanel)
        .field("breakpanel", &T::breakpanel)
        .field("joysctickright", &T::joysctickright)
        .field("joystickleft", &T::joystickleft)
        .field("gaspanel1", &T::gaspanel1)
        .field("breakpanel1", &T::breakpanel1)
        .field("rightbutton", &T::rightbutton)
        .field("leftbutton", &T::leftbutton)
        .field("gaspanel2", &T::gaspanel2)
        .field("breakpanel2", &T::breakpanel2)
        .field("tiltpanel", &T::tiltpanel)
        .field("slider1", &T::slider1)
        .field("slider2", &T::slider2)
        .op("gaspanelofjoystick", &T::gaspanelofjoystick)
        .op("breakpanelofjoystick", &T::breakpanelofjoystick)
        .op("joystickrightpanel", &T::joystickrightpanel)
        .op("joystickleftpanel", &T::joystickleftpanel)
        .op("gasbuttonpanel", &T::gasbuttonpanel)
        .op("breakbuttonpanel", &T::breakbuttonpanel)
        .op("rightbuttonpanel", &T::rightbuttonpanel)
        .op("leftbuttonpanel", &T::leftbuttonpanel)
        .op("gasbuttonpanelfortilt", &T::gasbuttonpanelfortilt)
        .op("breakbuttonpanelfortilt", &T::breakbuttonpanelfortilt)
        .op("tiltbutton", &T::tiltbutton);
}
