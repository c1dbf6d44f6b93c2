/*
 * Turns W and Left Shift into a nitro boost with its sound, flames, camera effect, push and screen
 * fade. Update decides NitroBoost first, then drains or refills NosPoints and moves the camera
 * from that result. It leaves applyForce for FixedUpdate, which pushes the body in the physics
 * step. OnGUI draws the points as a bar and picks the fade direction that its next pass will use.
 */
#include "vehicle/NitroScript.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/Camera.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/Renderer.h"

namespace pw {

PW_REGISTER(NitroScript) {
    using N = NitroScript;
    t.field("lnitro", &N::lnitro)
        .field("rnitro", &N::rnitro)
        .field("NosPoints", &N::NosPoints)
        .field("MaxNosPoints", &N::MaxNosPoints)
        .field("nosRefilRate", &N::nosRefilRate)
        .field("nosUseRate", &N::nosUseRate)
        .field("NitroBoost", &N::NitroBoost)
        .field("engine", &N::engine)
        .field("NitroSound", &N::NitroSound)
        .field("zoom", &N::zoom)
        .field("normal", &N::normal)
        .field("smooth", &N::smooth)
        .field("NitroPower", &N::NitroPower)
        .field("applyForce", &N::applyForce)
        .field("shakey", &N::shakey)
        .field("shakex", &N::shakex)
        .field("Cam", &N::Cam)
        .field("CamNeutralPosition", &N::CamNeutralPosition)
        .field("fadeOutTexture", &N::fadeOutTexture)
        .field("fadeSpeed", &N::fadeSpeed)
        .field("drawDepth", &N::drawDepth)
        .field("alpha", &N::alpha)
        .field("fadeDir", &N::fadeDir)
        .op("fadeIn", &N::fadeIn)
        .op("fadeOut", &N::fadeOut);
}

namespace {
// Clamping t keeps a long frame from overshooting the target.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

// Remembers the rig's resting place before any shake moves it. The fade starts fully opaque and
// clears, which at the default 0.3 per second takes about 3.3 s.
void NitroScript::Start() {
    if (GameObject* cam = Cam.get()) CamNeutralPosition = cam->transform().localPosition();
    alpha = 1;
    fadeIn();
}

// Switches the renderers and leaves the objects active; a missing side or renderer is skipped.
void NitroScript::flames(bool on) {
    for (const Weak<GameObject>* side : {&lnitro, &rnitro})
        if (GameObject* o = side->get())
            if (auto* r = o->getComponent<Renderer>()) r->setEnabled(on);
}

void NitroScript::Update() {
    const Input& in = world()->input();
    const float dt = world()->deltaTime();
    AudioSource* source = gameObject().getComponent<AudioSource>();
    engine = in.getKey(Key::W);
    // Boosting needs at least one point. When the points fall below 1 with the keys still held,
    // the next branch ends the boost.
    if (in.getKey(Key::LeftShift) && NosPoints >= 1 && engine) {
        if (source && !source->isPlaying()) {
            source->PlayOneShot(NitroSound);
            source->Play();
        }
        NitroBoost = true;
    } else if (in.getKeyUp(Key::LeftShift) || NosPoints <= 1 || !engine) {
        NitroBoost = false;
        if (source) source->Stop();
    }

    if (NitroBoost) {
        applyForce = true;
        // At the default 30 points per second, a full 100 lasts about 3.3 s.
        NosPoints = std::clamp(NosPoints - nosUseRate * dt, 0.0f, 100.0f);
        flames(true);
    } else {
        flames(false);
        applyForce = false;
    }

    moveCamera(NitroBoost, dt);

    if (!NitroBoost && NosPoints <= static_cast<float>(MaxNosPoints))
        NosPoints += nosRefilRate + 0.05f / std::clamp(nosRefilRate * dt + 1, 0.0f, 100.0f);
}

void NitroScript::moveCamera(bool boosting, float dt) {
    Camera* lens = Camera::main(*world());
    if (!lens || lens->fieldOfView == 0) return;
    GameObject* rig = Cam.get();
    if (boosting) {
        // Eases by a share of the remaining gap: with dt 0.02 and smooth 2 that is 4%, so 60 moves
        // to 61.6 on the way to 100.
        lens->fieldOfView = lerp(lens->fieldOfView, static_cast<float>(zoom), dt * smooth);
        if (rig) {
            Random& random = world()->random();
            // Sorting the two values gives a valid range whichever is larger; by default shakex is
            // the lower one. Both axes draw from this same range.
            const float lo = std::min(shakex, shakey), hi = std::max(shakex, shakey);
            const Vec3 offset{random.range(lo, hi), random.range(lo, hi), 0};
            rig->transform().setPosition(rig->transform().position() + offset);  // drifts while boosting
        }
    } else {
        if (rig) {
            const Vec3 at = rig->transform().localPosition();
            // Works in local space, so the drift is undone relative to the rig's parent even while
            // that moves. At dt 0.02 it closes 2% of the gap.
            rig->transform().setLocalPosition(at + (CamNeutralPosition - at) * std::clamp(dt, 0.0f, 1.0f));
        }
        lens->fieldOfView = lerp(lens->fieldOfView, static_cast<float>(normal), dt * smooth);
    }
}

void NitroScript::FixedUpdate() {
    if (!applyForce) return;
    auto* body = gameObject().getComponent<Rigidbody>();
    if (!body) return;
    const Camera* lens = Camera::main(*world());
    // Without a main camera the push follows the vehicle's own forward.
    const Vec3 along = lens ? lens->transform().forward() : transform().forward();
    body->AddForce(along * NitroPower, ForceMode::Force);
}

void NitroScript::OnGUI() {
    GuiPass& gui = world()->gui();
    gui.setColor({0, 0, 0, 1});
    // The button serves as a plain bar and its result is ignored. At 1.5 pixels per point, 100
    // points are 150 pixels wide.
    gui.button({kBarX, gui.screenHeight() - kBarFromBottom, NosPoints * kBarPerPoint, kBarHeight}, "");
    alpha = math::clamp01(alpha + static_cast<float>(fadeDir) * fadeSpeed * world()->deltaTime());
    const Color current = gui.color();
    gui.setColor({current.r, current.g, current.b, alpha});
    gui.setDepth(drawDepth);
    gui.drawTexture({0, 0, gui.screenWidth(), gui.screenHeight()}, fadeOutTexture);
    if (NitroBoost)
        fadeOut();
    else
        fadeIn();
}

}  // namespace pw
