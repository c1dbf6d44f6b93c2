#pragma once
// Where the 3D scene is seen from and how it looks: the active camera's pose and field of
// view, the sky colour, the light and the fog. Read from the world each frame.
#include "platform/core/Math.h"

namespace pw {
class World;
}

namespace pw::render {

struct SceneView {
    Vec3 position{0, 8, -20};
    Quat rotation = math::lookRotation(Vec3(0, -8, 20));
    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.1f, farPlane = 1500;
    Color sky{0.55f, 0.72f, 0.92f, 1};
    Vec3 lightDirection = glm::normalize(Vec3(-0.4f, -1.0f, 0.5f));  // the way the light travels
    float fogStart = 150, fogEnd = 700;
};

// The view from the active camera: a camera the game switches on over the scene's own (an
// active object with a component whose registered type ends in "Camera": the chase and
// cut-scene cameras), else the first active object tagged "MainCamera". A registered float
// field "fieldOfView" and a colour field "backgroundColor" or "skyColor" on one of its
// components, when there is one, set the lens and the sky.
SceneView viewOf(World& world);

}  // namespace pw::render
