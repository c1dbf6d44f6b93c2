#include "vehicle/carReset.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/car/TowedTrailer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(carReset) {
    t.field("closestTransform", &carReset::closestTransform)
        .field("car", &carReset::car)
        .field("vehicleBody", &carReset::vehicleBody)
        .field("resetParent", &carReset::resetParent)
        .field("resetArray", &carReset::resetArray)
        .op("playerInitiation", &carReset::playerInitiation)
        .op("ResetCar", &carReset::ResetCar);
}

void carReset::Start() {
    resetArray.clear();
    if (const GameObject* parent = resetParent.get())
        for (GameObject* child : parent->children()) resetArray.emplace_back(child);
    Invoke("playerInitiation", kFindPlayerDelay);
}

void carReset::playerInitiation() {
    GameObject* player = world()->findWithTag("Player");
    car = player;
    vehicleBody = player ? player->getComponent<Rigidbody>() : nullptr;
}

void carReset::Update() {
    if (world()->input().getKeyDown(Key::F)) ResetCar();
}

void carReset::OnTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("FallDetector")) ResetCar();
}

std::optional<size_t> carReset::nearestPoint(std::span<const Vec3> points, const Vec3& p) {
    std::optional<size_t> best;
    float bestDistance = kFarAway;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = glm::distance(points[i], p);
        if (d < bestDistance) {  // strict: a tie keeps the earlier point
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void carReset::ResetCar() {
    GameObject* vehicle = car.get();
    if (!vehicle) return;  // asked before the vehicle was found: nothing to move
    const Vec3 p = vehicle->transform().position();

    std::vector<Vec3> positions;
    std::vector<GameObject*> points;
    for (const Weak<GameObject>& point : resetArray)
        if (GameObject* o = point.get()) {
            positions.push_back(o->transform().position());
            points.push_back(o);
        }
    if (const auto i = nearestPoint(positions, p)) closestTransform = points[*i];
    GameObject* target = closestTransform.get();

    Rigidbody* body = vehicleBody.get();
    // Every axis locked; the vehicle's controller sets its own constraints again.
    if (body) body->constraints = RigidbodyConstraints::FreezeAll;
    if (!target) return;
    const Vec3 at = target->transform().position();
    const Quat facing = target->transform().rotation();
    // A truck's trailer (or the car it carries) goes along, where it stood against the truck:
    // left behind, the hitch would tear it across the map.
    struct Towed {
        GameObject* object;
        Vec3 offset;
        Quat turn;
    };
    std::vector<Towed> towed;
    const Quat was = vehicle->transform().rotation();
    for (TowedTrailer* t : world()->findObjectsOfType<TowedTrailer>())
        if (t->towedBy.get() == vehicle) {
            const Transform& tt = t->gameObject().transform();
            towed.push_back(
                {&t->gameObject(), glm::inverse(was) * (tt.position() - p), glm::inverse(was) * tt.rotation()});
        }
    // The freeze is meant to stop the vehicle; a controller that restores its constraints
    // before the next step would let it keep its old speed, so the teleport drops it as well.
    if (body)
        body->teleport(at, facing, true);
    else
        vehicle->transform().setPositionAndRotation(at, facing);
    for (const Towed& t : towed) {
        const Vec3 to = at + facing * t.offset;
        const Quat turn = facing * t.turn;
        if (Rigidbody* rb = t.object->getComponent<Rigidbody>())
            rb->teleport(to, turn, true);
        else
            t.object->transform().setPositionAndRotation(to, turn);
    }
}

}  // namespace pw
