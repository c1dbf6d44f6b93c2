/*
 * Chooses the object to film from and turns its pose and registered fields into a view and a
 * matrix. One walk over the active hierarchy notes the first candidate of each rank, and the
 * tagged main camera is the fallback for both the pose and a missing field of view. Lens and sky
 * values are looked up by field name through the registry, and the defaults of SceneView stand
 * wherever nothing is found.
 */
#include "platform/render/SceneView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/kits/car/CarCameraManager.h"
#include "platform/kits/motorbike/MotorbikeCamera.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/Camera.h"

namespace pw::render {
namespace {

constexpr int kCutScene = 0, kChase = 1, kRanks = 2;

bool isMainCamera(const GameObject& o) {
    return o.tag() == "MainCamera";
}

// Fills found[rank] with the first camera of each rank at or below o, in hierarchy order.
void scan(GameObject& o, GameObject* (&found)[kRanks]) {
    // Stopping here skips the whole subtree, so a camera under an inactive parent is not
    // considered.
    if (!o.activeInHierarchy()) return;
    if (!found[kCutScene] && !isMainCamera(o))
        if (const Camera* lens = o.getComponent<Camera>(); lens && lens->enabled()) found[kCutScene] = &o;
    if (!found[kChase]) {
        if (const auto* bike = o.getComponent<MotorbikeCamera>(); bike && bike->enabled()) found[kChase] = &o;
        // Runs after the bike check without an else, so on an object with both, the car's result
        // replaces the bike's. A moved camera that is inactive leaves the rank as it was.
        if (const auto* car = o.getComponent<CarCameraManager>(); car && car->enabled()) {
            GameObject* moved = car->camera.get();
            if (!moved)
                found[kChase] = &o;
            else if (moved->activeInHierarchy())
                found[kChase] = moved;
        }
    }
    for (size_t i = 0; i < o.transform().childCount(); ++i) scan(o.transform().child(i)->gameObject(), found);
}

// A registered field of one of the object's components, by name and kind.
template <class T>
const T* fieldOn(GameObject& o, const char* name, FieldKind kind) {
    for (Component* c : o.components()) {
        const TypeInfo* type = Registry::instance().typeOf(*c);
        if (!type) continue;
        // The cast relies on the caller pairing T with the matching kind, such as float with
        // FieldKind::Float.
        for (const FieldInfo& f : type->fields)
            if (f.kind == kind && f.name == name) return static_cast<const T*>(f.address(*c));
    }
    return nullptr;
}

}  // namespace

GameObject* drawnCamera(World& world) {
    GameObject* found[kRanks] = {nullptr, nullptr};
    for (GameObject* root : world.roots()) scan(*root, found);
    if (found[kCutScene]) return found[kCutScene];
    if (found[kChase]) return found[kChase];
    return world.findWithTag("MainCamera");
}

SceneView viewOf(World& world) {
    SceneView v;
    GameObject* camera = drawnCamera(world);
    if (!camera) return v;
    v.position = camera->transform().position();
    v.rotation = camera->transform().rotation();
    const float* fov = fieldOn<float>(*camera, "fieldOfView", FieldKind::Float);
    if (!fov)
        if (GameObject* main = world.findWithTag("MainCamera"))
            fov = fieldOn<float>(*main, "fieldOfView", FieldKind::Float);
    // Both bounds are exclusive, and NaN fails the comparison too: a field of 0 or 180 keeps the
    // default 60.
    if (fov && *fov > 1 && *fov < 179) v.fieldOfView = *fov;
    const Color* sky = fieldOn<Color>(*camera, "backgroundColor", FieldKind::Color);
    if (!sky) sky = fieldOn<Color>(*camera, "skyColor", FieldKind::Color);
    if (sky) v.sky = *sky;
    return v;
}

glm::mat4 viewProjection(const SceneView& view, float aspect) {
    // This is the camera's pose in the world; its inverse below takes world points into camera
    // space.
    const glm::mat4 camera = glm::translate(glm::mat4(1), view.position) * glm::mat4_cast(view.rotation);
    return glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect > 0 ? aspect : 1.0f, view.nearPlane,
                                 view.farPlane) *
           glm::inverse(camera);
}

}  // namespace pw::render
