// Particle emitters switched on and off, and the scene's sky setting.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/fx/SkyMaterial.h"
#include "platform/fx/SkySettings.h"

namespace pw {
namespace {

// Steps of 0.02 s, so 50 frames make one second.
void run(World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.step(0.02f);
}

TEST(ParticleEmitter, EmitsWhileSwitchedOnOnGameTime) {
    World w;
    GameObject& rain = w.createObject("Rain");
    rain.transform().setPosition(Vec3(0, 10, 0));
    auto& e = rain.addComponent<ParticleEmitter>();
    // At 0.02 s a frame this is one particle per frame.
    e.rate = 50;
    e.lifetime = 2;
    e.area = Vec3(4, 0, 4);
    e.startVelocity = Vec3(0, -5, 0);
    run(w, 50);  // 1 s
    EXPECT_TRUE(e.playing);
    EXPECT_EQ(e.particleCount, 50);
    for (const auto& p : e.particles()) {
        // The area is a full width centred on the emitter: 4 across allows 2 to either side.
        EXPECT_LE(std::abs(p.position.x), 2.0f);
        EXPECT_LE(p.position.y, 10.0f);  // falling from the emitter
    }
    // At 50 a second and 2 s of life the count levels off at 100.
    run(w, 100);  // lifetime reached: as many die as are born
    EXPECT_EQ(e.particleCount, 100);

    // Frames still run, but game time stands still, so nothing is born or dies.
    w.setTimeScale(0);
    run(w, 50);
    EXPECT_EQ(e.particleCount, 100);
    w.setTimeScale(1);

    rain.setActive(false);  // switched off: gone at once
    EXPECT_FALSE(e.playing);
    EXPECT_EQ(e.particleCount, 0);
    // The total goes on across the switch, so ten frames back on add exactly ten.
    const uint64_t before = e.emitted();
    rain.setActive(true);  // and back on
    run(w, 10);
    EXPECT_TRUE(e.playing);
    EXPECT_EQ(e.emitted(), before + 10);

    e.Stop();  // the live ones run out
    run(w, 100);
    EXPECT_EQ(e.particleCount, 0);
}

TEST(ParticleEmitter, CapAndOffByDefault) {
    World w;
    auto& capped = w.createObject("Sparks").addComponent<ParticleEmitter>();
    // 20 a frame over 20 frames would be 400, and none dies within 0.4 s, so just the cap holds
    // the count at 30.
    capped.rate = 1000;
    capped.lifetime = 10;
    capped.maxParticles = 30;
    GameObject& idle = w.createObject("Idle", nullptr);
    // Switched off first, so that playOnAwake can be cleared before the emitter wakes.
    idle.setActive(false);
    auto& quiet = idle.addComponent<ParticleEmitter>();
    quiet.playOnAwake = false;
    idle.setActive(true);
    run(w, 20);
    EXPECT_EQ(capped.particleCount, 30);
    EXPECT_FALSE(quiet.playing);
    EXPECT_EQ(quiet.particleCount, 0);
}

TEST(SkySettings, ZoneSwitchesTheScenesSky) {
    World w;
    LogCapture logs;
    auto& rainy = w.createObject("RainSky").addComponent<SkyMaterial>();
    // With no SkySettings in the world the call changes nothing, returns false and logs why.
    EXPECT_FALSE(SkySettings::setSkybox(w, Weak<SkyMaterial>(&rainy)));
    EXPECT_TRUE(logs.contains("SkySettings: the scene has no sky setting; the sky stays as it is"));

    auto& clear = w.createObject("ClearSky").addComponent<SkyMaterial>();
    auto& settings = w.createObject("Lighting").addComponent<SkySettings>();
    settings.skybox = Weak<SkyMaterial>(&clear);
    EXPECT_EQ(SkySettings::skyboxOf(w), &clear);
    // Replaces the sky in the existing setting, and skyboxOf reports the new one at once.
    EXPECT_TRUE(SkySettings::setSkybox(w, Weak<SkyMaterial>(&rainy)));
    EXPECT_EQ(SkySettings::skyboxOf(w), &rainy);
}

}  // namespace
}  // namespace pw
