#pragma once
// The keyboard nitro: W held counts as accelerating, Left Shift boosts. While boosting the main
// camera zooms in and its rig shakes; the GUI pass draws the nitro bar and a full-screen fade
// that comes in while boosting. The push goes along the main camera's forward.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/reflect/Assets.h"

namespace pw {

class NitroScript : public Component {
public:
    Weak<GameObject> lnitro, rnitro;
    float NosPoints = 100;
    int32_t MaxNosPoints = 100;
    float nosRefilRate = 0.03f;
    float nosUseRate = 30;
    bool NitroBoost = false;
    bool engine = false;  // W is held this frame
    ClipRef NitroSound;
    int32_t zoom = 100;
    int32_t normal = 60;
    float smooth = 2;
    float NitroPower = 50;
    bool applyForce = false;
    float shakey = 0.01f;
    float shakex = -0.01f;
    Weak<GameObject> Cam;
    Vec3 CamNeutralPosition{0, 0, 0};
    TextureRef fadeOutTexture;
    float fadeSpeed = 0.3f;
    int32_t drawDepth = -1000;
    float alpha = 1;
    int32_t fadeDir = -1;

    // The nitro bar, in GUI pixels.
    static constexpr float kBarX = 800, kBarFromBottom = 385, kBarPerPoint = 1.5f, kBarHeight = 10;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnGUI() override;

    void fadeIn() { fadeDir = -1; }
    void fadeOut() { fadeDir = 1; }

private:
    void flames(bool on);
    void moveCamera(bool boosting, float dt);
};

}  // namespace pw
