#pragma once
// The AI rig: while its own object is active it moves `body` along a designer route (every
// object below `route`, in hierarchy order) at `speed`, turning toward the next point; while the
// object is inactive it leaves the body alone, and on going inactive it halts it. A body with a
// dynamic Rigidbody is driven through its velocity (so it still collides and falls), a kinematic
// one through MovePosition, a plain object through its transform. Without loop the body pulls
// up at the route's last point and stays there.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class Rigidbody;

class AIRig : public Component {
public:
    Weak<GameObject> body;
    Weak<GameObject> route;
    float speed = 8;           // m/s
    float turnSpeed = 90;      // degrees per second
    float waypointRadius = 3;  // a point this close (horizontally) is passed
    bool loop = true;

    void setBody(GameObject* object) { body = object; }
    int currentPoint() const { return current_; }

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void readRoute();
    static void halt(GameObject& body);  // clears a dynamic body's horizontal velocity
    std::vector<Weak<GameObject>> points_;
    Weak<Rigidbody> rigidbody_;  // the body's, as last found there
    int current_ = 0;
    bool read_ = false;
};

}  // namespace pw
