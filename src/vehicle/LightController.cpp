/*
 * Runs a vehicle's indicator lamps, front lights and button sounds. The indicator buttons set
 * indicatorState and the ticking sound, and a repeating call begun in Start reads that state to
 * blink the lamps, so a newly chosen lamp changes at the next blink step. Sounds live on child
 * objects and are held through weak handles: an empty handle means the sound is not running, which
 * playOnce and toggleLoop test before creating another. The sound setting gates the starting of
 * sounds, while the lamps and lights work without it.
 */
#include "vehicle/LightController.h"

#include "menu/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER_ENUM(IndState, {{"LeftInd", 0}, {"RightInd", 1}, {"DoubleInd", 2}, {"None", 3}});

// The op names are the strings that scheduling by name looks up, so "IndicatorFunction" here must
// stay equal to the one passed to InvokeRepeating in Start.
PW_REGISTER(LightController) {
    t.field("indicatorState", &LightController::indicatorState)
        .field("leftInd", &LightController::leftInd)
        .field("rightInd", &LightController::rightInd)
        .field("frontLights", &LightController::frontLights)
        .field("radioChatterCounter", &LightController::radioChatterCounter)
        .field("isLeft", &LightController::isLeft)
        .field("isRight", &LightController::isRight)
        .field("isDouble", &LightController::isDouble)
        .field("isLightOn", &LightController::isLightOn)
        .field("reverseClip", &LightController::reverseClip)
        .field("brakeClip", &LightController::brakeClip)
        .field("windShieldClip", &LightController::windShieldClip)
        .field("hornClip", &LightController::hornClip)
        .field("indicatorClip", &LightController::indicatorClip)
        .field("lightsOnClip", &LightController::lightsOnClip)
        .field("parkClip", &LightController::parkClip)
        .field("reverseSource", &LightController::reverseSource)
        .field("brakeSource", &LightController::brakeSource)
        .field("windShieldSource", &LightController::windShieldSource)
        .field("hornSource", &LightController::hornSource)
        .field("radioChatter", &LightController::radioChatter)
        .field("indicatorSource", &LightController::indicatorSource)
        .field("lightsOnSource", &LightController::lightsOnSource)
        .field("parkSource", &LightController::parkSource)
        .field("radioChatterClips", &LightController::radioChatterClips)
        .op("leftIndOn", &LightController::leftIndOn)
        .op("rightIndOn", &LightController::rightIndOn)
        .op("doubleIndicators", &LightController::doubleIndicators)
        .op("frontLightsToggle", &LightController::frontLightsToggle)
        .op("playHornSound", &LightController::playHornSound)
        .op("playWiperSound", &LightController::playWiperSound)
        .op("playRadioChatter", &LightController::playRadioChatter)
        .op("playParkSound", &LightController::playParkSound)
        .op("playBrakeSound", &LightController::playBrakeSound)
        .op("playReverseSound", &LightController::playReverseSound)
        .op("IndicatorFunction", &LightController::IndicatorFunction)
        .op("playIndicatorSound", &LightController::playIndicatorSound)
        .op("lightsOnSound", &LightController::lightsOnSound);
}

void LightController::Start() {
    isLeft = isRight = isDouble = false;
    isLightOn = false;
    indicatorState = IndState::None;
    // The first step comes after 1 s, then one every 0.5 s, so a full on and off cycle lasts 1 s.
    // The timer keeps running in state None.
    InvokeRepeating("IndicatorFunction", kBlinkFirst, kBlinkInterval);
    radioChatterCounter = 0;
}

// ---- indicators

void LightController::IndicatorFunction() {
    switch (indicatorState) {
        case IndState::LeftInd:
            if (leftInd) setActive(leftInd, !leftInd->activeSelf());
            break;
        case IndState::RightInd:
            if (rightInd) setActive(rightInd, !rightInd->activeSelf());
            break;
        // Both lamps take their next state from the left one, which keeps them in step. Coming
        // from LeftInd with left lit and right dark, the first step turns both off and the next
        // turns both on.
        case IndState::DoubleInd: {
            const bool lit = leftInd && leftInd->activeSelf();
            setActive(leftInd, !lit);
            setActive(rightInd, !lit);
            break;
        }
        case IndState::None:
            setActive(leftInd, false);
            setActive(rightInd, false);
            break;
    }
}

// Pressing the button of the active state switches it off; pressing another moves straight to that
// state. From LeftInd, the left button gives None and the right button gives RightInd.
void LightController::indicatorButton(IndState state) {
    if (indicatorState == state) {
        // Switching off hides the lamp at once instead of waiting for the next blink step.
        if (state != IndState::RightInd) setActive(leftInd, false);
        // DoubleInd passes both tests, so both lamps are hidden; a single side hides just its own.
        if (state != IndState::LeftInd) setActive(rightInd, false);
        indicatorState = IndState::None;
    } else {
        indicatorState = state;
    }
    // Must come after the state change, because the sound is started or removed according to the
    // new state.
    playIndicatorSound();
}

void LightController::leftIndOn() {
    indicatorButton(IndState::LeftInd);
}
void LightController::rightIndOn() {
    indicatorButton(IndState::RightInd);
}
void LightController::doubleIndicators() {
    indicatorButton(IndState::DoubleInd);
}

// The tick loops with no timed removal, so it runs until the state returns to None.
void LightController::playIndicatorSound() {
    if (!soundOn()) return;
    if (indicatorState == IndState::None) {
        removeSource(indicatorSource);
    } else if (!indicatorSource) {
        // One tick for all three blink states: moving between them keeps it running.
        indicatorSource = CreateAudioSource("indicatorSound", kMinDistance, 1, indicatorClip, true, true, false);
    }
}

// ---- front lights

void LightController::frontLightsToggle() {
    // The click sounds for switching off as well as on.
    lightsOnSound();
    isLightOn = !isLightOn;
    setActive(frontLights, isLightOn);
}

void LightController::lightsOnSound() {
    playOnce(lightsOnSource, "lightsOnSound", lightsOnClip);
}

// ---- sounds

void LightController::playHornSound() {
    playOnce(hornSource, "hornSound", hornClip);
}

void LightController::playWiperSound() {
    toggleLoop(windShieldSource, "windShieldSound", windShieldClip);
}

// Plays the clips in turn, one at a time: a call while one is running is ignored and does not
// advance the counter.
void LightController::playRadioChatter() {
    if (!soundOn() || radioChatter) return;
    const size_t entry = static_cast<size_t>(radioChatterCounter);
    // A template with fewer clips skips the missing ones instead of reading past the list.
    if (radioChatterCounter >= 0 && entry < radioChatterClips.size() && radioChatterClips[entry])
        radioChatter = CreateAudioSource("radioChatter", kMinDistance, 1, radioChatterClips[entry], true, true, true);
    // The counter runs 0 to 4 and wraps, whatever the list's length. With three clips, turns 3 and
    // 4 are silent and the next call is back at clip 0. A negative value restarts at 0.
    radioChatterCounter = radioChatterCounter >= 0 ? (radioChatterCounter + 1) % kRadioChatterClips : 0;
}

// Unlike playOnce, a repeated call cuts off the running sound and starts it again from the
// beginning.
void LightController::playParkSound() {
    if (!soundOn()) return;
    removeSource(parkSource);
    parkSource = CreateAudioSource("parkSound", kMinDistance, 1, parkClip, true, true, true);
}

// The brake button plays its clip once per press, like the horn; the reverse button switches
// the reversing beeper on and off, like the wiper.
void LightController::playBrakeSound() {
    playOnce(brakeSource, "brakeSound", brakeClip);
}

void LightController::playReverseSound() {
    toggleLoop(reverseSource, "reverseSound", reverseClip);
}

// ---- helpers

Weak<AudioSource> LightController::CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                                     const ClipRef& audioClip, bool loop, bool playNow,
                                                     bool destroyAfterFinished) {
    // The world owns the new child; callers get a weak handle, so a timed removal needs no
    // clean-up on their side.
    World& w = *world();
    GameObject& child = w.createObject(audioName, &gameObject());
    child.transform().setPositionAndRotation(transform().position(), transform().rotation());
    auto& source = child.addComponent<AudioSource>();
    // Starting is left to playNow alone.
    source.playOnAwake = false;
    source.spatialBlend = 1;
    source.minDistance = minDistance;
    source.volume = volume;
    source.clip = audioClip;
    source.loop = loop;
    if (playNow) source.Play();
    // The delayed destroy is what ends a looping source: with a 2 s clip the object goes after 2
    // s, so it is heard once. Without a clip the delay is 0.
    if (destroyAfterFinished) w.destroy(child, audioClip ? audioClip->length : 0.0f);
    return Weak<AudioSource>(&source);
}

// The stored value works in reverse: 0 means sound on, and any other number mutes.
bool LightController::soundOn() const {
    return world()->prefs().getInt(PrefKeys::kSound) == 0;
}

// A press while the last sound is still running is dropped, so quick presses do not stack copies.
void LightController::playOnce(Weak<AudioSource>& source, const std::string& name, const ClipRef& clip) {
    if (!soundOn() || source) return;
    source = CreateAudioSource(name, kMinDistance, 1, clip, true, true, true);
}

void LightController::toggleLoop(Weak<AudioSource>& source, const std::string& name, const ClipRef& clip) {
    if (!soundOn()) return;
    if (source)
        removeSource(source);
    else
        source = CreateAudioSource(name, kMinDistance, 1, clip, true, true, false);
}

// Takes the handle by reference and clears it at once, so a caller can store a new source in the
// same frame although the old object still exists. An empty handle is accepted.
void LightController::removeSource(Weak<AudioSource>& source) {
    if (AudioSource* s = source.get()) {
        s->Stop();  // silent now; the object goes at the end of the frame
        world()->destroy(s->gameObject());
    }
    source = nullptr;
}

}  // namespace pw
