/*
 * Computes sound clips from formulas instead of reading sound files. generateClip picks a recipe
 * by a word in the clip's name, sets the length, fills a buffer at kSampleRate and fades its ends.
 * engineHum builds a separate one-second loop without fades. Both return a shared buffer of const
 * samples.
 */
#include "window/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace pw::runner {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// square and saw take a phase in cycles, not radians: at 0.75 square gives -1 and saw gives 0.5.
float square(float phase) { return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f; }
float saw(float phase) { return 2 * std::fmod(phase, 1.0f) - 1; }

// The floor of 0.02 seconds gives a buffer even for a length of zero or less.
std::vector<float> samples(float seconds) {
    return std::vector<float>(static_cast<size_t>(std::max(seconds, 0.02f) * kSampleRate));
}

// Short fades at both ends, so no clip starts or stops with a click.
void fade(std::vector<float>& s) {
    // At most 5 ms at each end, and no more than a quarter of the clip, so the two fades can't
    // overlap.
    const size_t n = std::min<size_t>(s.size() / 4, kSampleRate / 200);
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

bool has(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

}  // namespace

// The first word that matches wins, so the order of the tests matters: "indicator_click" gets the
// indicator sound. Case counts, and a name with none of the words gets a 440 Hz tone.
Samples generateClip(std::string_view name, float seconds) {
    std::vector<float> s;
    if (has(name, "music")) {
        // Four bars of slow chords, looped by the mixer for as long as the source plays.
        const float chords[4][3] = {{261.6f, 329.6f, 392.0f}, {220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f},
                                    {196.0f, 246.9f, 293.7f}};
        s = samples(8);
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // Each chord lasts 2 of the 8 seconds: t = 5 picks chords[2]. The length asked for is
            // not used here.
            const auto& c = chords[static_cast<size_t>(t / 2) % 4];
            const float beat = std::fmod(t, 0.5f);
            const float env = 0.6f + 0.4f * std::exp(-beat * 6);
            float v = 0;
            for (float f : c) v += std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2 * f * t);
            s[i] = 0.08f * env * v;
        }
    } else if (has(name, "horn")) {
        s = samples(std::min(seconds, 2.0f));
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            s[i] = 0.18f * (square(370 * t) + square(466 * t));
        }
    } else if (has(name, "indicator") || has(name, "tick")) {
        s = samples(std::min(seconds, 0.3f));
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // Two ticks: a 2200 Hz ping at the start, then a bare pulse a few milliseconds wide
            // centred on 0.06 seconds.
            s[i] = 0.5f * std::exp(-t * 400) * std::sin(kTau * 2200 * t) + 0.3f * std::exp(-(t - 0.06f) * (t - 0.06f) * 4e5f);
        }
    } else if (has(name, "click")) {
        s = samples(std::min(seconds, 0.08f));
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            s[i] = 0.4f * std::exp(-t * 60) * std::sin(kTau * 1000 * t);
        }
    } else if (has(name, "crash")) {
        // The fixed seed gives the same noise on each call.
        std::minstd_rand noise(7);
        std::uniform_real_distribution<float> u(-1, 1);
        s = samples(std::min(seconds, 1.5f));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::exp(-static_cast<float>(i) / kSampleRate * 4) * u(noise);
    } else if (has(name, "jingle") || has(name, "win")) {
        const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
        s = samples(std::min(seconds, 3.0f));
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // A new note starts every 0.25 seconds and the fourth is held to the end: t = 0.6
            // gives k = 2 and local = 0.1.
            const size_t k = std::min<size_t>(static_cast<size_t>(t / 0.25f), 3);
            const float local = t - 0.25f * static_cast<float>(k);
            s[i] = 0.25f * std::exp(-local * (k == 3 ? 1.5f : 6)) * std::sin(kTau * notes[k] * t);
        }
    } else if (has(name, "beep")) {
        s = samples(std::min(seconds, 2.0f));
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            s[i] = std::fmod(t, 0.3f) < 0.15f ? 0.15f * square(1000 * t) : 0;
        }
    } else {
        s = samples(std::clamp(seconds, 0.1f, 1.0f));
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            s[i] = 0.2f * std::exp(-t * 3) * std::sin(kTau * 440 * t);
        }
    }
    fade(s);
    return std::make_shared<const std::vector<float>>(std::move(s));
}

Samples engineHum() {
    std::vector<float> s(kSampleRate);  // a whole number of periods: it loops seamlessly
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // The sine runs at half of kHumHz, so kHumHz must be an even whole number for the
        // one-second buffer to loop without a jump.
        s[i] = 0.12f * saw(kHumHz * t) + 0.08f * std::sin(kTau * kHumHz * 0.5f * t) + 0.04f * square(kHumHz * 2 * t);
    }
    return std::make_shared<const std::vector<float>>(std::move(s));
}

}  // namespace pw::runner
