#pragma once
// A particle effect (rain, snow, sparks) that can be switched on and off: it emits `rate`
// particles a second over a box of `area` around the object while playing, each living
// `lifetime` seconds and moving at `startVelocity` under `gravity`. Switching the object on
// starts it (with playOnAwake), switching it off stops and clears it. Runs on game time, with
// its own seeded random source so a run repeats without touching the world's.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class ParticleEmitter : public Component {
public:
    bool playOnAwake = true;
    float rate = 50;
    float lifetime = 1;
    int32_t maxParticles = 500;
    Vec3 area{1, 0, 1};
    Vec3 startVelocity{0, 0, 0};
    float gravity = 0;  // multiplier of the world's 9.81 downwards
    float size = 0.05f;
    Color color{1, 1, 1, 1};
    int32_t seed = 1;
    // Read-outs, published every frame.
    bool playing = false;
    int32_t particleCount = 0;

    struct Particle {
        Vec3 position;  // world space
        Vec3 velocity;
        float age = 0;
    };

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    void Stop();  // no new particles; the live ones run out
    void Clear();
    const std::vector<Particle>& particles() const { return particles_; }
    uint64_t emitted() const { return emitted_; }

private:
    void emit();
    std::vector<Particle> particles_;
    std::minstd_rand random_;
    float owed_ = 0;  // fractions of a particle carried to the next frame
    uint64_t emitted_ = 0;
};

}  // namespace pw
