/*
 * Simulates a particle effect on game time: each Update moves and ages the live particles, drops
 * the expired ones, then emits new ones, so a new particle first moves on the next frame. Play and
 * Stop only flip playing, which gates emission and not motion. Disabling the component stops and
 * empties the effect.
 */
#include "platform/fx/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

void ParticleEmitter::OnEnable() {
    // Reseeding on each enable replays the same random sequence; a seed of 0 becomes 1.
    random_.seed(static_cast<uint32_t>(seed) ? static_cast<uint32_t>(seed) : 1u);
    if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
    playing = false;
    Clear();
}

void ParticleEmitter::Play() {
    playing = true;
}

void ParticleEmitter::Stop() { playing = false; }

void ParticleEmitter::Clear() {
    particles_.clear();
    particleCount = 0;
    owed_ = 0;
}

void ParticleEmitter::Update() {
    const float dt = world()->deltaTime();
    const Vec3 fall(0, -9.81f * gravity, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime - 1e-5f; });  // frame times add up in floats
    if (playing && rate > 0 && std::isfinite(rate) && lifetime > 0) {
        owed_ += rate * dt;
        // A long frame cannot make more than the cap at once.
        const int cap = std::max(0, maxParticles);
        while (owed_ >= 1) {
            // Paid off even at the cap, so a full emitter builds no backlog to burst out later. At
            // rate 10 and dt 0.25, 2.5 are owed: two come out and 0.5 carries over.
            owed_ -= 1;
            if (static_cast<int>(particles_.size()) >= cap) continue;
            emit();
        }
    }
    particleCount = static_cast<int32_t>(particles_.size());
}

void ParticleEmitter::emit() {
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
    // area holds full extents centred on the object: an x of 4 gives offsets from -2 to 2. The
    // result goes to world space once, so moving the object later leaves live particles alone.
    const Vec3 local(unit(random_) * area.x, unit(random_) * area.y, unit(random_) * area.z);
    particles_.push_back({transform().transformPoint(local), transform().transformDirection(startVelocity), 0});
    ++emitted_;
}

}  // namespace pw

using pw::ParticleEmitter;
PW_REGISTER(ParticleEmitter) {
    t.field("playOnAwake", &ParticleEmitter::playOnAwake)
        .field("rate", &ParticleEmitter::rate)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("area", &ParticleEmitter::area)
        .field("startVelocity", &ParticleEmitter::startVelocity)
        .field("gravity", &ParticleEmitter::gravity)
        .field("size", &ParticleEmitter::size)
        .field("color", &ParticleEmitter::color)
        .field("seed", &ParticleEmitter::seed)
        .field("playing", &ParticleEmitter::playing)
        .field("particleCount", &ParticleEmitter::particleCount)
        .op("Play", &ParticleEmitter::Play)
        .op("Stop", &ParticleEmitter::Stop)
        .op("Clear", &ParticleEmitter::Clear);
}
