#include "ChaosPlayer.h"

#include <array>

#include "ChaosRules.h"
#include "Recorder.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/ads/AdNetworks.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"

namespace pw::runner {
namespace {

// Fixed sets to pick from by index: no float decides anything.
constexpr std::array<float, 5> kSteer = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
constexpr std::array<float, 4> kFastSpeeds = {12.0f, 16.0f, 20.0f, 26.0f};
constexpr std::array<float, 3> kSlowSpeeds = {2.0f, 3.5f, 5.0f};
constexpr std::array<Key, 8> kKeys = {Key::Escape, Key::Escape, Key::LeftShift, Key::H, Key::L, Key::F, Key::C, Key::W};

std::string point(Vec2 p) {
    return exactFloat(p.x) + " " + exactFloat(p.y);
}

}  // namespace

ChaosPlayer::ChaosPlayer(uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ (uint64_t{seed} << 1 | 1)) {}

uint32_t ChaosPlayer::next() {
    // splitmix64: the same numbers on every compiler and build
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int ChaosPlayer::below(int n) {
    return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n));
}

void ChaosPlayer::setAxes(World& world, float vertical, float horizontal) {
    world.input().setAxis("Vertical", vertical);
    world.input().setAxis("Horizontal", horizontal);
}

std::vector<std::string> ChaosPlayer::letGo(World& world) {
    std::vector<std::string> lines;
    if (finger_) lines.push_back("pointer up " + point(*finger_));
    finger_.reset();
    if (held_) world.input().setKey(*held_, false);
    held_.reset();
    if (background_) lines.push_back("foreground");
    background_ = false;
    setAxes(world, 0, 0);
    world.input().setTilt(0);
    return lines;
}

std::vector<std::string> ChaosPlayer::before(World& world) {
    std::vector<std::string> lines;
    if (keyTapped_ && held_) {
        // A tap: down for one frame, up the next.
        world.input().setKey(*held_, false);
        held_.reset();
        keyTapped_ = false;
    }
    if (frame_ >= until_) begin(world, lines);
    ++frame_;
    if (background_) return lines;
    if (riding_ && act_ == Act::Stand && frame_ > braking_) riding_ = false;
    if (riding_)
        autopilot_.steer(world);
    else
        setAxes(world, vertical_, horizontal_);
    return lines;
}

void ChaosPlayer::begin(World& world, std::vector<std::string>& lines) {
    // Whatever the last act held is let go first.
    if (finger_) {
        lines.push_back("pointer up " + point(*finger_));
        finger_.reset();
    }
    if (held_) {
        world.input().setKey(*held_, false);
        held_.reset();
    }
    if (background_) {
        lines.push_back("foreground");
        background_ = false;
    }
    riding_ = false;
    vertical_ = horizontal_ = 0;

    // A full-screen ad covers the game: it is watched a while, then closed or sat out.
    if (world.system<AdNetworks>().anyOnScreen()) {
        if (!watchingAd_) {
            watchingAd_ = true;
            act_ = Act::Stand;
            until_ = frame_ + 30 + static_cast<uint64_t>(below(300));
            return;
        }
        lines.push_back(below(3) == 0 ? "ad finish skipped" : "ad finish completed");
    }
    watchingAd_ = false;

    // What is on screen decides how likely a press is: a dialog asks for one.
    const std::vector<Button*> controls = pressableControls(world);
    const bool riding = world.findWithTag("Player") != nullptr && levelInPlay(world);
    const std::array<int, static_cast<size_t>(Act::Count)> weights = {
        riding ? 6 : 0,  // RouteFast
        riding ? 3 : 0,  // RouteSlow
        riding ? 3 : 0,  // Throttle
        riding ? 3 : 1,  // Stand
        riding ? 2 : 0,  // Reverse
        riding ? 2 : 0,  // Swerve
        controls.empty() ? 0 : (riding ? 4 : 12),
        2,               // Key
        1,               // Background
        riding ? 1 : 0,  // Tilt
    };
    int total = 0;
    for (int w : weights) total += w;
    int pick = below(total);
    size_t a = 0;
    while (pick >= weights[a]) pick -= weights[a++];
    act_ = static_cast<Act>(a);

    int frames = 30 + below(240);
    switch (act_) {
        case Act::RouteFast:
        case Act::RouteSlow: {
            cmd::Drive d;
            d.mode = cmd::Drive::Mode::Route;
            d.speed = act_ == Act::RouteFast ? kFastSpeeds[below(kFastSpeeds.size())]
                                             : kSlowSpeeds[below(kSlowSpeeds.size())];
            autopilot_.drive(world, d);
            riding_ = true;
            frames = 120 + below(900);
            break;
        }
        case Act::Throttle:
            vertical_ = 1;
            horizontal_ = kSteer[below(kSteer.size())];
            frames = 60 + below(360);
            break;
        case Act::Stand: {
            // Brake to a stop (the autopilot does that for a goal that names nothing), then
            // hands off and wait there, wherever that is.
            cmd::Drive d;
            d.mode = cmd::Drive::Mode::Target;
            d.target = parseTarget("#chaos-stands-here");
            autopilot_.drive(world, d);
            riding_ = true;
            frames = 120 + below(540);
            braking_ = frame_ + 90;
            break;
        }
        case Act::Reverse:
            vertical_ = -1;
            horizontal_ = kSteer[below(kSteer.size())];
            frames = 30 + below(180);
            break;
        case Act::Swerve:
            vertical_ = 0.7f;
            horizontal_ = below(2) ? 1.0f : -1.0f;
            frames = 30 + below(150);
            break;
        case Act::Press: {
            Button& b = *controls[below(static_cast<int>(controls.size()))];
            const Vec2 at = PointerInput::centreOf(b.gameObject());
            if (!b.onPointerDown.empty()) {
                // A pedal or a steering button: held down a while, the throttle left to it.
                lines.push_back("pointer down " + point(at));
                finger_ = at;
                frames = 20 + below(240);
            } else {
                lines.push_back("tap " + point(at));
                frames = 10 + below(60);
            }
            break;
        }
        case Act::Key: {
            const Key k = kKeys[below(kKeys.size())];
            world.input().setKey(k, true);
            held_ = k;
            keyTapped_ = k == Key::Escape || below(2) == 0;
            frames = 10 + below(120);
            break;
        }
        case Act::Background:
            lines.push_back("background");
            background_ = true;
            frames = 10 + below(120);
            break;
        case Act::Tilt:
            world.input().setTilt(kSteer[below(kSteer.size())]);
            vertical_ = below(2) ? 1.0f : 0.0f;
            frames = 60 + below(240);
            break;
        case Act::Count:
            break;
    }
    until_ = frame_ + static_cast<uint64_t>(frames);
}

}  // namespace pw::runner
