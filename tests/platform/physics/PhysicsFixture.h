#pragma once
// A small world with helpers to place colliders and bodies, and a component that counts the
// physics messages it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace pw::test {

// Counts that outlive the log's object (for tests that remove it).
struct Tally {
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
};

struct MessageLog : Component {
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionExit = 0;
    std::vector<std::string> others;  // "enter:name", "exit:name", ...
    Collision lastEnter, lastExit;
    Tally* tally = nullptr;

    void OnTriggerEnter(Collider& other) override {
        ++triggerEnter;
        if (tally) ++tally->triggerEnter;
        others.push_back("enter:" + other.name());
    }
    void OnTriggerStay(Collider&) override {
        ++triggerStay;
        if (tally) ++tally->triggerStay;
    }
    void OnTriggerExit(Collider& other) override {
        ++triggerExit;
        if (tally) ++tally->triggerExit;
        others.push_back("exit:" + other.name());
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        lastEnter = c;
        others.push_back("hit:" + c.gameObject()->name());
    }
    void OnCollisionExit(const Collision& c) override {
        ++collisionExit;
        lastExit = c;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;

    float dt() const { return world.fixedDeltaTime(); }
    // One frame of exactly one fixed step.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(world.fixedDeltaTime());
    }

    GameObject& object(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        if (parent)
            o.transform().setLocalPosition(position);
        else
            o.transform().setPosition(position);
        return o;
    }
    BoxCollider& box(GameObject& o, const Vec3& size, bool trigger = false) {
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        // Fields set after OnEnable: a flip of isTrigger rebinds, size is seen at the next step.
        Physics::syncTransforms(world);
        return c;
    }
    GameObject& boxObject(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                          GameObject* parent = nullptr) {
        GameObject& o = object(name, position, parent);
        box(o, size, trigger);
        return o;
    }
    // A static floor whose top is at y = 0.
    GameObject& ground(float half = 100.0f) { return boxObject("Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }
    Rigidbody& body(GameObject& o, float mass = 1.0f, bool gravity = true) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.mass = mass;
        rb.useGravity = gravity;
        return rb;
    }
};

}  // namespace pw::test
