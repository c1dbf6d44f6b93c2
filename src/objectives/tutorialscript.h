#pragma once
// The tutorial's hint controller. Every frame: the gas hints go once the player accelerates,
// the trigger group of the scheme in use is shown (once per scheme, until its cut-scene has
// been seen), the joystick's steering hints go once its sliders are pushed far enough, and the
// gas hint of every finished scheme stays hidden. The eleven operations are the hints' own
// close buttons.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class Slider;

class tutorialscript : public Component {
public:
    Weak<GameObject> triggersforjoystick;
    Weak<GameObject> triggerforbuttons;
    Weak<GameObject> triggerfortilt;
    Weak<GameObject> gaspanel;
    Weak<GameObject> breakpanel;
    Weak<GameObject> joysctickright;
    Weak<GameObject> joystickleft;
    Weak<GameObject> gaspanel1;
    Weak<GameObject> breakpanel1;
    Weak<GameObject> rightbutton;
    Weak<GameObject> leftbutton;
    Weak<GameObject> gaspanel2;
    Weak<GameObject> breakpanel2;
    Weak<GameObject> tiltpanel;
    Weak<Slider> slider1;  // pushed right
    Weak<Slider> slider2;  // pushed left

    void Update() override;

    void gaspanelofjoystick();
    void breakpanelofjoystick();
    void joystickrightpanel();
    void joystickleftpanel();
    void gasbuttonpanel();
    void breakbuttonpanel();
    void rightbuttonpanel();
    void leftbuttonpanel();
    void gasbuttonpanelfortilt();
    void breakbuttonpanelfortilt();
    void tiltbutton();
};

}  // namespace pw
