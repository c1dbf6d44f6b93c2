#include "platform/render/SceneView.h"

#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw::render {
namespace {

bool isCameraRig(const GameObject& o) {
    for (Component* c : o.components())
        if (const TypeInfo* t = Registry::instance().typeOf(*c); t && t->name.ends_with("Camera") && c->enabled())
            return true;
    return false;
}

GameObject* switchedOnCamera(GameObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    if (isCameraRig(o)) return &o;
    for (size_t i = 0; i < o.transform().childCount(); ++i)
        if (GameObject* found = switchedOnCamera(o.transform().child(i)->gameObject())) return found;
    return nullptr;
}

}  // namespace

SceneView viewOf(World& world) {
    SceneView v;
    GameObject* camera = nullptr;
    for (GameObject* root : world.roots())
        if ((camera = switchedOnCamera(*root))) break;
    if (!camera) camera = world.findWithTag("MainCamera");
    if (!camera) return v;
    v.position = camera->transform().position();
    v.rotation = camera->transform().rotation();
    for (Component* c : camera->components()) {
        const TypeInfo* type = Registry::instance().typeOf(*c);
        if (!type) continue;
        for (const FieldInfo& f : type->fields) {
            if (f.kind == FieldKind::Float && f.name == "fieldOfView") {
                const float fov = *static_cast<float*>(f.address(*c));
                if (fov > 1 && fov < 179) v.fieldOfView = fov;
            } else if (f.kind == FieldKind::Color && (f.name == "backgroundColor" || f.name == "skyColor")) {
                v.sky = *static_cast<Color*>(f.address(*c));
            }
        }
    }
    return v;
}

}  // namespace pw::render
