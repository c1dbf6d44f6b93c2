#pragma once
// Indicator lamps, front lights and the small vehicle sounds of a player vehicle. Optional on
// a template's root; the level controller drives it from the in-drive buttons.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"
#include "platform/reflect/Assets.h"

namespace pw {

class AudioSource;
class GameObject;

enum class IndState : int32_t { LeftInd = 0, RightInd = 1, DoubleInd = 2, None = 3 };

class LightController : public Component {
public:
    IndState indicatorState = IndState::None;
    Weak<GameObject> leftInd, rightInd;
    Weak<GameObject> frontLights;
    int32_t radioChatterCounter = 0;
    bool isLeft = false, isRight = false, isDouble = false;  // kept for content; unused
    bool isLightOn = false;

    ClipRef reverseClip, brakeClip, windShieldClip, hornClip, indicatorClip, lightsOnClip, parkClip;
    Weak<AudioSource> reverseSource, brakeSource, windShieldSource, hornSource, radioChatter, indicatorSource,
        lightsOnSource, parkSource;
    std::vector<ClipRef> radioChatterClips;

    static constexpr int32_t kRadioChatterClips = 5;
    static constexpr float kBlinkFirst = 1.0f, kBlinkInterval = 0.5f;
    static constexpr float kMinDistance = 5.0f;

    void Start() override;

    // Buttons and callers elsewhere.
    void leftIndOn();
    void rightIndOn();
    void doubleIndicators();
    void frontLightsToggle();
    void playHornSound();
    void playWiperSound();
    void playRadioChatter();
    void playParkSound();
    void playBrakeSound();
    void playReverseSound();

    // Internal steps, registered so they can be scheduled by name.
    void IndicatorFunction();
    void playIndicatorSound();
    void lightsOnSound();

    // A child of the vehicle named `audioName` carrying a fully spatial source.
    Weak<AudioSource> CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                        const ClipRef& audioClip, bool loop, bool playNow, bool destroyAfterFinished);

private:
    bool soundOn() const;
    void indicatorButton(IndState state);
    // Starts a sound that plays out once and removes itself, unless one is still running.
    void playOnce(Weak<AudioSource>& source, const std::string& name, const ClipRef& clip);
    // Starts a looping sound, or stops it when it runs.
    void toggleLoop(Weak<AudioSource>& source, const std::string& name, const ClipRef& clip);
    void removeSource(Weak<AudioSource>& source);
};

}  // namespace pw
