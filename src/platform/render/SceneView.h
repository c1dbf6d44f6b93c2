#pragma once
// Where the 3D scene is seen from and how it looks: the active camera's pose and field of
// view, the sky colour, the light and the fog. Read from the world each frame.
#include "platform/core/Math.h"

namespace pw {
class GameObject;
class World;
}  // namespace pw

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

// The camera a window draws from, first of these that is active:
//  1. an object with an enabled Camera lens that is not the scene's own "MainCamera": a
//     cut-scene or flight camera the level switches on over everything else;
//  2. the object a chase camera (MotorbikeCamera, or a CarCameraManager without a camera of
//     its own to move) moves, while that chase camera is enabled;
//  3. the first active object tagged "MainCamera".
// In hierarchy order within each rank; none when the scene has no camera at all.
GameObject* drawnCamera(World& world);

// The view from drawnCamera. A float field "fieldOfView" and a colour field "backgroundColor"
// or "skyColor" on one of its components set the lens and the sky; a chase camera without a
// lens of its own films through the main camera's lens (the nitro zoom).
SceneView viewOf(World& world);

// Projection times view for a picture of that aspect (width / height). Left-handed: the
// camera looks along its +z; clip x and y run -1 to 1 across the picture.
glm::mat4 viewProjection(const SceneView& view, float aspect);

}  // namespace pw::render
