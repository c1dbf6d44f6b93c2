#pragma once
// The tutorial's closing cut-scene: the player vehicle drives in, a helicopter takes it
// (heavy and damped, hung under `parenthelicopter`), the cut-scene camera takes over after
// 1.5 s, the helicopter's animator gets "anim2", and the scheme in use is marked as taught.
// What follows (the flight, the level's end) is the level's business.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Weak.h"

namespace pw {

class Animator;

class cutsceneandstopingplayerscript : public Component {
public:
    Weak<GameObject> cutscenecamera;
    Weak<GameObject> playercamera;
    Weak<Animator> anim;
    Weak<GameObject> c1;
    Weak<GameObject> c3;
    Weak<GameObject> parenthelicopter;
    Weak<GameObject> sidepanel;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine switchCameras();
};

}  // namespace pw
