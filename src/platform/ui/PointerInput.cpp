/*
 * Finds the topmost UI element at a screen point and the button a press there reaches. raycast
 * walks the object trees in drawing order, then climbs from the element found to an enabled
 * Button; tap also clicks it. No state is kept between calls.
 */
#include "platform/ui/PointerInput.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pw {
namespace {

template <class T>
bool hasTarget(const GameObject& object) {
    for (T* c : object.getComponents<T>())
        if (c->raycastTarget && c->enabled()) return true;
    return false;
}

bool isRaycastTarget(const GameObject& object) {
    return hasTarget<Image>(object) || hasTarget<Text>(object) || hasTarget<Button>(object);
}

// Depth first in drawing order; the last element that holds the point is the one on top.
void hitIn(GameObject& object, Vec2 point, GameObject*& top) {
    // An inactive object hides its whole subtree; a child outside its parent's rectangle is still
    // tested.
    if (!object.activeInHierarchy() || object.removalPending()) return;
    if (isRaycastTarget(object) && PointerInput::elementContains(object, point)) top = &object;
    for (GameObject* child : object.children()) hitIn(*child, point, top);
}

}  // namespace

GameObject* PointerHit::receiver() const {
    return button ? &button->gameObject() : element;
}

bool PointerInput::elementContains(const GameObject& object, Vec2 point) {
    const Rect r = RectTransform::screenRectOf(object);
    const RectTransform* rt = object.getComponent<RectTransform>();
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    const Vec2 origin(r.x + pivot.x * r.width, r.y + pivot.y * r.height);
    // Undo the drawn scale and z rotation about the pivot (positive turns counter-clockwise on
    // screen, y down), then test the plain rectangle.
    const Transform& t = object.transform();
    const float radians = glm::radians(t.localEulerAngles().z);
    const Vec2 d = point - origin;
    const float c = std::cos(radians), s = std::sin(radians);
    // Rotation is undone before scale, the reverse of drawing. At 90 degrees, a point 10 right of
    // the pivot, (10, 0), becomes (0, 10), 10 below it in the unrotated rectangle.
    Vec2 local(d.x * c - d.y * s, d.x * s + d.y * c);
    const Vec3 scale = t.localScale();
    // This must precede the division below.
    if (scale.x == 0 || scale.y == 0) return false;  // drawn as nothing
    local = Vec2(local.x / scale.x, local.y / scale.y) + origin;
    return r.contains(local.x, local.y);
}

PointerHit PointerInput::raycast(const World& world, Vec2 point) {
    PointerHit hit;
    // The same element pointer passes through all roots, so a hit in a later root replaces an
    // earlier one.
    for (GameObject* root : world.roots()) hitIn(*root, point, hit.element);
    // The climb starts at the element itself and passes over disabled Buttons, so an enabled one
    // further up can still take the press. With no element the loop never runs.
    for (GameObject* o = hit.element; o && !hit.button; o = o->parent())
        for (Button* b : o->getComponents<Button>())
            if (b->enabled()) {
                hit.button = b;
                break;
            }
    return hit;
}

PointerHit PointerInput::tap(const World& world, Vec2 point) {
    PointerHit hit = raycast(world, point);
    if (hit.button) hit.button->click();
    return hit;
}

Vec2 PointerInput::centreOf(const GameObject& object) {
    const Rect r = RectTransform::screenRectOf(object);
    return Vec2(r.x + r.width / 2, r.y + r.height / 2);
}

}  // namespace pw
