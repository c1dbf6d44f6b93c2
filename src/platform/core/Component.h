#pragma once
// Base of every behaviour. Hooks are called by the world in the frame order of docs/engine.md.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Entity.h"
#include "platform/core/Routine.h"

namespace pw {

class GameObject;
class Transform;
struct TypeInfo;
struct Collision;
class Collider;

// Hooks a type overrides; the world skips the others.
enum HookBits : uint8_t {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kHookOnGUI = 8,
    kHookCollision = 16,  // collision messages: pairs nobody on either side hears are not recorded
    kHookAll = 0xFF,
};

class Component : public Entity {
public:
    Component() = default;
    Component(const Component& other) : Entity(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Engine hooks, in frame order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Physics messages; other is the collider on the far side.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // The type overrides OnCollisionEnter or OnCollisionExit (an unregistered type counts as one).
    bool hearsCollisions() const { return hooks_ & kHookCollision; }
    bool awakened() const { return awakened_; }

    // The registered type (nullptr for types that never registered).
    const TypeInfo* typeInfo() const;

    // Timed calls of this component's own registered operations, counted in game time.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float interval);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;

    // Routines: they stop when the object is deactivated or the component removed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool startQueued_ = false;
    uint8_t hooks_ = 0xFF;              // which hooks the type overrides (see HookBits)
    uint32_t hookSlot_ = ~uint32_t{0};  // its place in the world's hook lists, as last built
};

}  // namespace pw
