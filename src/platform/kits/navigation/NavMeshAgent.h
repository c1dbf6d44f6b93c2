#pragma once
// A navigation-mesh agent: walks its object over the scene's NavMeshSurface toward a
// destination at a set speed, by itself. A kinematic Rigidbody on the object is moved with
// MovePosition (so it pushes what is in the way); otherwise the transform is moved. When the
// mesh is first ready an agent that stands too far from it to reach it writes a warning
// naming its object, and stays where it is.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;         // m/s
    float acceleration = 8.0f;  // m/s^2
    float angularSpeed = 120;   // degrees per second
    float stoppingDistance = 0;
    float baseOffset = 0;  // the object stands this far above the mesh

    void setSpeed(float s) { speed = s; }
    void setDestination(const Vec3& target);
    std::optional<Vec3> destination() const { return destination_; }
    // The velocity the agent wants: toward the next corner of its path at speed.
    Vec3 desiredVelocity() const { return desired_; }
    Vec3 velocity() const { return velocity_; }
    // Sets the velocity the agent moves at now; it turns toward the desired one from there at
    // `acceleration` (zero and a speed of 0: it stands at once).
    void setVelocity(const Vec3& v) { velocity_ = v; }
    bool onMesh() const { return onMesh_; }
    float remainingDistance() const;

    void Update() override;
    void OnDisable() override;

private:
    bool attach();
    void replan(const Vec3& at);
    std::optional<Vec3> destination_;
    std::vector<Vec3> corners_;
    Vec3 plannedFor_{0};
    Vec3 desired_{0}, velocity_{0};
    float sinceReplan_ = 0;
    bool checked_ = false, onMesh_ = false;
};

}  // namespace pw
