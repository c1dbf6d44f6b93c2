#pragma once
// Internal: keeps the Bullet constraints of the hinge joints in line with their bodies. Run
// before each Bullet step, after the bodies are synced: a body that was rebuilt (new centre of
// mass, new Bullet side) gets its constraints rebuilt on the same object-frame anchors.
#include "platform/physics/PhysicsScene.h"

namespace pw {

class JointSolver {
public:
    static void beforeStep(PhysicsScene& scene);
    // Takes every constraint that uses the body out of the world (before the body goes).
    static void releaseBody(PhysicsScene& scene, const BodyRecord& body);
    static void release(PhysicsScene& scene, JointRecord& joint);

private:
    static BodyRecord* bodyOf(const GameObject& object);
};

}  // namespace pw
