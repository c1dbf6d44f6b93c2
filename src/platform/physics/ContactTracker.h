#pragma once
// Internal: turns the contact manifolds of each step into enter / stay / exit messages.
// Pairs are keyed by the two colliders' handles, so the order of messages is the same on
// every run. Bullet computes contacts at the start of a step, so messages after a step
// describe the overlaps found in it.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Weak.h"
#include "platform/physics/Collision.h"

namespace pw {

class Collider;
class GameObject;
struct BodyRecord;

class ContactTracker {
public:
    enum class Kind { Enter, Stay, Exit };
    struct Side {
        Weak<Collider> collider;
        Weak<GameObject> object;      // the collider's own object
        Weak<GameObject> bodyObject;  // the body's object, when it is another object
        Collision collision;          // as seen from this side
    };
    struct Event {
        Kind kind = Kind::Enter;
        bool trigger = false;
        Side a, b;
        std::array<uint64_t, 3> key{};
    };

    // Reads the manifolds of the step just taken. A collision pair that no component on either
    // side hears (see Component::hearsCollisions) is not recorded at all: a thousand cars on the
    // ground would otherwise cost a record each, every step. Should a listener join later, the
    // pair is new to it: it hears an enter at the next step. listeners is the world's
    // collisionListenerVersion().
    std::vector<Event> collect(btCollisionDispatcher& dispatcher, uint64_t listeners);
    // collect() marks an object whose one solid collider nobody hears (in its user index), and
    // passes over its pairs with other such objects until the listener version moves. Whoever
    // changes what the object stands for (its colliders, their body) forgets the mark.
    static void forgetQuiet(btCollisionObject& object);
    static bool quiet(const btCollisionObject& object, uint64_t listeners);
    // The number of the last collect().
    uint64_t step() const { return step_; }
    // The exits of every pair a collider leaving the world was part of.
    std::vector<Event> drop(const Collider& collider);
    // Delivers events in order; enters and stays of pairs that ended meanwhile are skipped.
    void deliver(const std::vector<Event>& events) const;
    size_t pairCount() const { return pairs_.size(); }
    void clear() {
        pairs_.clear();
        index_.clear();
    }

private:
    using Key = std::array<uint64_t, 3>;  // the two colliders' handles and the trigger flag
    struct Pair {
        Side a, b;
        bool trigger = false;
        uint64_t seen = 0, entered = 0;
        uint64_t still = 0;  // last step it was read from a manifold that nothing could change
        float deepest = 0.0f;
    };
    static Key keyOf(const Collider& a, const Collider& b, bool trigger, bool& swapped);
    static Event eventOf(Kind kind, const Pair& p, const Key& key);

    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = k[0] * 0x9E3779B97F4A7C15ull;
            h = (h ^ (h >> 29) ^ k[1]) * 0xBF58476D1CE4E5B9ull;
            return static_cast<size_t>((h ^ (h >> 32) ^ k[2]) * 0x94D049BB133111EBull);
        }
    };

    // In key order, which is the order messages go out in.
    std::map<Key, Pair> pairs_;
    // The same pairs found by hashing: a step looks up every touching pair, a thousand cars on
    // the ground a thousand times, and a walk down the ordered tree misses the cache at each node.
    std::unordered_map<Key, Pair*, KeyHash> index_;
    uint64_t step_ = 0;
};

}  // namespace pw
