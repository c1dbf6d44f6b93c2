/*
 * Builds a drivable truck in its own physics world and steps that world in fixed frames, so a test
 * can set input, run for some seconds and read the result. The constructor lays the ground, then
 * the truck's body, controller and wheels, and last the optional trailer, which needs the truck to
 * be there as its parent. The pointers refer to objects owned by the world and are valid only as
 * long as the rig lives. The engine is left off, so a test that wants to drive calls
 * UIKitControls() first.
 */
#pragma once
// A small truck for the car kit's tests: a 4 t box on four wheels (rear drive, front steer),
// the kit's controller and, when asked for, a trailer built under it as the templates do.
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/car/CarController.h"
#include "platform/kits/car/TowedTrailer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace pw::test {

struct CarRig {
    World world;
    GameObject* truck = nullptr;
    Rigidbody* body = nullptr;
    CarController* controller = nullptr;
    GameObject* trailer = nullptr;
    HingeJoint* hitch = nullptr;
    GameObject* brakePedal = nullptr;

    explicit CarRig(bool withTrailer = false) {
        GameObject& ground = world.createObject("Ground");
        // A box 1 high centred at -0.5 puts the ground surface at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {1000, 1, 1000};

        truck = &world.createObject("Truck");
        truck->transform().setPosition({0, 1.2f, 0});
        GameObject& hull = world.createObject("Hull", truck);
        hull.addComponent<BoxCollider>().size = {2.4f, 1.4f, 6};
        body = &truck->addComponent<Rigidbody>();
        body->mass = 4000;
        body->centerOfMassSetting = {0, -0.5f, 0};
        controller = &truck->addComponent<CarController>();
        const std::array<Vec3, 4> corners{Vec3(-1.1f, -0.4f, 2.2f), Vec3(1.1f, -0.4f, 2.2f), Vec3(-1.1f, -0.4f, -2.2f),
                                          Vec3(1.1f, -0.4f, -2.2f)};
        // The order of the corners matters: the first two are at the front and steer, the last two
        // are at the rear and drive, and all four brake. Their centres start at 1.2 - 0.4 = 0.8,
        // so the tyres hang 0.25 above the ground, within the 0.3 of suspension distance.
        for (size_t i = 0; i < corners.size(); ++i) {
            GameObject& w = world.createObject("Wheel" + std::to_string(i), truck);
            w.transform().setLocalPosition(corners[i]);
            auto& wc = w.addComponent<WheelCollider>();
            wc.radius = 0.55f;
            wc.suspensionDistance = 0.3f;
            wc.spring = 120000;
            wc.damper = 12000;
            wc.mass = 60;
            controller->brakeWheels.push_back(&wc);
            (i < 2 ? controller->steerWheels : controller->driveWheels).push_back(&wc);
        }
        brakePedal = &world.createObject("BrakePedal");
        brakePedal->transform().setLocalPosition({1040, 600, 0});
        controller->brakePedal = brakePedal;
        if (withTrailer) addTrailer();
    }

    void addTrailer() {
        trailer = &world.createObject("Cargo_Box", truck);
        trailer->transform().setLocalPosition({0, 0.1f, -7.5f});
        GameObject& deck = world.createObject("Deck", trailer);
        deck.addComponent<BoxCollider>().size = {2.4f, 1.2f, 7};
        auto& rb = trailer->addComponent<Rigidbody>();
        rb.mass = 2500;
        rb.centerOfMassSetting = {0, -0.4f, 0};
        for (float x : {-1.1f, 1.1f}) {
            GameObject& w = world.createObject("TrailerWheel", trailer);
            w.transform().setLocalPosition({x, -0.5f, -2.3f});
            auto& wc = w.addComponent<WheelCollider>();
            wc.radius = 0.55f;
            wc.spring = 90000;
            wc.damper = 9000;
        }
        hitch = &trailer->addComponent<HingeJoint>();
        // In truck space the anchor lies at z = -7.5 + 4.3 = -3.2, in the gap between the hull's
        // rear at -3 and the deck's front at -4.
        hitch->anchor = {0, -0.3f, 4.3f};
        trailer->addComponent<TowedTrailer>();
    }

    void run(float seconds) {
        // Rounding rather than truncating keeps the frame count right when the float product falls
        // just below a whole number; 0.1 s gives 6 frames.
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) world.step(1.0f / 60.0f);
    }
    // Signed speed along the truck's nose, negative in reverse; 10 m/s reads as 36 km/h.
    float forwardKmh() const { return glm::dot(body->velocity(), truck->transform().forward()) * 3.6f; }
};

}  // namespace pw::test
