#pragma once
// A part of the engine that joins the frame: physics, scene loading, and the services the host
// installs (the preference store, the immediate-mode GUI pass, the app services). The world
// calls the hooks of every system in the order the systems were made or installed.

namespace pw {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void frameStart() {}             // step 1
    virtual void fixedStep(float /*dt*/) {}  // step 5, after FixedUpdate
    virtual void guiPassBegin() {}           // step 9, before the first OnGUI
    virtual void beforeOnGUI() {}            // step 9, before each component's OnGUI
    virtual void endOfFrame() {}             // step 10, after removals
    // Step 10, last of all, and when the app goes to the background: what changed becomes
    // durable (the preference store's commit).
    virtual void endOfFrameCommit() {}
};

}  // namespace pw
