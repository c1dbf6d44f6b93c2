#include "ChaosPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "AutopilotTraffic.h"
#include "ChaosRules.h"
#include "Recorder.h"
#include "Heading.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/ads/AdNetworks.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"

namespace pw::runner {
namespace {

// Fixed sets to pick from by index: no float decides anything.
constexpr std::array<float, 5> kSteer = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
constexpr std::array<float, 4> kFastSpeeds = {12.0f, 16.0f, 20.0f, 26.0f};
constexpr std::array<float, 3> kSlowSpeeds = {2.0f, 3.5f, 5.0f};
constexpr std::array<Key, 8> kKeys = {Key::Escape, Key::Escape, Key::LeftShift, Key::H, Key::L, Key::F, Key::C, Key::W};

// Meeting traffic.
constexpr std::array<float, 3> kFindSpeeds = {12.0f, 16.0f, 8.0f};
constexpr std::array<float, 3> kCarGaps = {1.0f, 2.0f, 3.5f};      // behind or in front of a car
constexpr std::array<float, 3> kBesideGaps = {0.3f, 0.8f, 1.6f};   // from its left side
constexpr std::array<float, 3> kTrailGaps = {1.5f, 3.0f, 5.0f};
constexpr std::array<float, 2> kBarrierGaps = {1.2f, 2.5f};        // short of a barrier
constexpr std::array<float, 2> kJunctionGaps = {5.0f, 8.0f};       // past it
constexpr std::array<float, 3> kOncomingLanes = {-2.0f, -2.8f, -3.5f};
constexpr std::array<float, 3> kOncomingSpeeds = {5.0f, 8.0f, 12.0f};
constexpr float kMeetRange = 40.0f;        // a car or barrier this close is the one to go to
constexpr float kArrived = 1.2f;           // this close to the spot: stop there
constexpr float kSeekTop = 12.0f;          // units/s
constexpr float kSeekDecel = 3.0f;         // as the autopilot brakes
constexpr float kStandSlack = 0.4f;        // below the kit's standing slack, as the autopilot's
constexpr uint64_t kFindFrames = 900;      // riding the route to come upon one
constexpr uint64_t kApproachFrames = 600;  // then going for it
constexpr uint64_t kBrakeFrames = 180;
constexpr int kStuckFrames = 45;  // throttle open and not moving: backs off
constexpr uint64_t kBackOffFrames = 60;
constexpr float kBikeHalfWidth = 0.5f;

std::string point(Vec2 p) {
    return exactFloat(p.x) + " " + exactFloat(p.y);
}

Vec3 flatForward(const GameObject& o) {
    const Vec3 f = flat(o.transform().forward());
    return glm::length(f) > 1e-3f ? glm::normalize(f) : math::kForward;
}

// How far the object's solid boxes reach from its position along dir.
float reach(const GameObject& o, const Vec3& dir) {
    const Vec3 at = o.transform().position();
    float most = 0;
    for (BoxCollider* b : o.getComponentsInChildren<BoxCollider>()) {
        if (b->isTrigger) continue;
        const Transform& t = b->gameObject().transform();
        const Quat r = t.rotation();
        const Vec3 half = 0.5f * b->size * glm::abs(t.lossyScale());
        float r0 = std::abs(glm::dot(t.transformPoint(b->center) - at, dir));
        r0 += half.x * std::abs(glm::dot(r * math::kRight, dir)) + half.y * std::abs(glm::dot(r * math::kUp, dir)) +
              half.z * std::abs(glm::dot(r * math::kForward, dir));
        most = std::max(most, r0);
    }
    return most;
}

// The middle of a barrier's bar: its first solid box, else the object.
Vec3 barrierCentre(const GameObject& o) {
    for (BoxCollider* b : o.getComponentsInChildren<BoxCollider>())
        if (!b->isTrigger) return b->gameObject().transform().transformPoint(b->center);
    return o.transform().position();
}

// Cars a rider can meet: the traffic's and the AI's bodies, and a car waiting at the kerb to
// pull out (untagged until it goes).
std::vector<GameObject*> cars(World& world) {
    std::vector<GameObject*> out;
    auto add = [&](GameObject* o) {
        if (o && o->activeInHierarchy() && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    };
    for (const char* tag : {"traffic", "AI"})
        for (GameObject* o : world.findAllWithTag(tag))
            if (Rigidbody* b = o->getComponentInParent<Rigidbody>()) add(&b->gameObject());
    for (Rigidbody* b : world.findObjectsOfType<Rigidbody>())
        if (componentNamed(b->gameObject(), "GiveWay")) add(&b->gameObject());
    return out;
}

std::vector<GameObject*> barriers(World& world) {
    std::vector<GameObject*> out;
    for (GameObject* o : world.findAllWithTag("obs"))
        if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

}  // namespace

ChaosPlayer::ChaosPlayer(uint32_t seed, std::optional<Act> only)
    : state_(0x9E3779B97F4A7C15ull ^ (uint64_t{seed} << 1 | 1)), only_(only) {}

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
    if (meeting()) {
        meet(world);
        return lines;
    }
    if (riding_ && act_ == Act::Stand && frame_ > braking_) riding_ = false;
    if (riding_)
        autopilot_.steer(world);
    else
        setAxes(world, vertical_, horizontal_);
    if (act_ == Act::OncomingLane && world.input().getAxis("Vertical") == 0)
        if (GameObject* p = world.findWithTag("Player"))
            if (const Rigidbody* b = p->getComponent<Rigidbody>(); b && glm::length(b->velocity()) < 0.3f)
                // Held up by a car coming at him: he stops where he is and lets go.
                world.input().setAxis("Horizontal", 0);
    return lines;
}

GameObject* ChaosPlayer::goal() const {
    return goal_.get();
}

Vec3 ChaosPlayer::spotBy(const GameObject& goal, Spot spot, float gap, const Vec3& from) {
    const Vec3 at = goal.transform().position();
    if (spot == Spot::AtBarrier || spot == Spot::PastBarrier) {
        // Short of the bar on the side we came from, or through it into the junction.
        const Vec3 c = barrierCentre(goal);
        Vec3 back = flat(from - c);
        back = glm::length(back) > 1e-3f ? glm::normalize(back) : -flatForward(goal);
        return flat(c) + back * (spot == Spot::AtBarrier ? gap : -gap);
    }
    const Vec3 f = flatForward(goal), right(f.z, 0, -f.x);
    switch (spot) {
        case Spot::InFront:
            return flat(at) + f * (reach(goal, f) + gap);
        case Spot::Beside:
            return flat(at) - right * (reach(goal, right) + gap + kBikeHalfWidth);
        default:
            return flat(at) - f * (reach(goal, f) + gap);
    }
}

GameObject* ChaosPlayer::findGoal(World& world, const Vec3& at) {
    // Any of those near, not only the nearest: else the cars that come by most (the oncoming
    // ones) would be met every time, and one waiting at the kerb hardly ever.
    std::vector<GameObject*> near;
    for (GameObject* o : act_ == Act::StopAtSignal ? barriers(world) : cars(world)) {
        const Vec3 p = act_ == Act::StopAtSignal ? barrierCentre(*o) : o->transform().position();
        if (p.y < -1.0f) continue;  // fallen off the world
        if (glm::length(flat(p - at)) < kMeetRange) near.push_back(o);
    }
    return near.empty() ? nullptr : near[static_cast<size_t>(below(static_cast<int>(near.size())))];
}

void ChaosPlayer::meet(World& world) {
    GameObject* player = world.findWithTag("Player");
    if (!player) {
        setAxes(world, 0, 0);
        return;
    }
    const Vec3 pos = player->transform().position();
    const Vec3 fwd = flatForward(*player);
    const Rigidbody* body = player->getComponent<Rigidbody>();
    const float fwdSpeed = body ? glm::dot(body->velocity(), fwd) : 0.0f;
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    if (phase_ == Phase::Find) {
        // Along the route until one is near; every tenth frame is often enough to look.
        GameObject* g = frame_ % 10 == 0 ? findGoal(world, pos) : nullptr;
        if (!g) {
            if (frame_ >= phaseUntil_) until_ = frame_;  // none came: the act was a ride
            autopilot_.steer(world);
            return;
        }
        goal_ = g;
        approachFrom_ = pos;
        phase_ = Phase::Approach;
        phaseUntil_ = frame_ + kApproachFrames;
        stuck_ = 0;
        backOffUntil_ = 0;
        if (spot_ == Spot::Trailing) until_ = frame_ + wait_;
    }
    if (phase_ == Phase::Approach) {
        GameObject* g = goal_.get();
        if (g && !g->removalPending()) {
            Vec3 aim = spotBy(*g, spot_, gap_, approachFrom_);
            if (spot_ != Spot::AtBarrier && spot_ != Spot::PastBarrier) {
                // Round the car on its left, not through it, to a spot on its far side.
                const Vec3 f = flatForward(*g), right(f.z, 0, -f.x);
                const Vec3 rel = flat(pos - g->transform().position());
                const float along = glm::dot(rel, f), side = glm::dot(rel, right);
                const float spotAlong = glm::dot(flat(aim - g->transform().position()), f);
                const float length = reach(*g, f), width = reach(*g, right);
                if (std::abs(side) < width + 1.0f && along * spotAlong < 0 && std::abs(along) > length * 0.5f)
                    aim = flat(g->transform().position()) + f * (along + (spotAlong > along ? 6.0f : -6.0f)) -
                          right * (width + 2.0f);
            }
            const Vec3 to = flat(aim - pos);
            const float d = glm::length(to);
            const bool arrived = glm::length(flat(spotBy(*g, spot_, gap_, approachFrom_) - pos)) < kArrived;
            if (spot_ == Spot::Trailing || (!arrived && frame_ < phaseUntil_)) {
                if (frame_ < backOffUntil_) {
                    // Nose against a car or a wall (a car that stopped for him, facing him): back
                    // off on the other lock, as a rider would, and go on round it.
                    setAxes(world, -1, -backOffSteer_);
                    return;
                }
                const float err = d > 0.1f ? wrap(yawOf(to) - yawOf(fwd)) : 0.0f;
                const float theirs = d > 0.1f ? std::max(0.0f, glm::dot(carVelocity(*g), to / d)) : 0.0f;
                float want = std::min(kSeekTop, theirs + std::sqrt(2 * kSeekDecel * std::max(d - 0.8f, 0.0f)));
                if (std::abs(err) > 40.0f) want = std::min(want, 3.0f);
                float vertical = std::clamp((want - fwdSpeed) * 0.5f, -1.0f, 1.0f);
                if (vertical < 0 && fwdSpeed < kStandSlack) vertical = 0;
                const float horizontal = std::clamp(err / 20.0f, -1.0f, 1.0f);
                stuck_ = vertical > 0.3f && speed < 0.3f ? stuck_ + 1 : 0;
                if (stuck_ > kStuckFrames) {
                    stuck_ = 0;
                    backOffUntil_ = frame_ + kBackOffFrames;
                    backOffSteer_ = horizontal >= 0 ? 1.0f : -1.0f;
                }
                setAxes(world, vertical, horizontal);
                return;
            }
        }
        phase_ = Phase::Brake;
        phaseUntil_ = frame_ + kBrakeFrames;
    }
    if (phase_ == Phase::Brake) {
        float vertical = 0;
        if (fwdSpeed > kStandSlack)
            vertical = -std::min(1.0f, fwdSpeed);
        else if (fwdSpeed < -kStandSlack)
            vertical = std::min(1.0f, -fwdSpeed);
        if ((vertical == 0 && speed < 0.3f) || frame_ >= phaseUntil_) {
            // Stood: hands off, and wait there.
            phase_ = Phase::Wait;
            until_ = frame_ + wait_;
            vertical = 0;
        }
        setAxes(world, vertical, 0);
        return;
    }
    setAxes(world, 0, 0);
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
    // Among cars for a good share of a ride where there are any: none of it where there are
    // none, so that those levels play as before.
    const bool traffic = riding && !cars(world).empty();
    const bool signals = riding && !barriers(world).empty();
    std::array<int, static_cast<size_t>(Act::Count)> weights = {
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
        traffic ? 6 : 0,  // MeetCar
        traffic ? 2 : 0,  // TrailCar
        signals ? 3 : 0,  // StopAtSignal
        traffic ? 2 : 0,  // OncomingLane
    };
    if (only_ && riding) {
        weights.fill(0);
        weights[static_cast<size_t>(*only_)] = 1;
    }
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
        case Act::MeetCar:
        case Act::TrailCar:
        case Act::StopAtSignal: {
            // Ride the route until one is near, go for the spot by it, stop there and wait.
            cmd::Drive d;
            d.mode = cmd::Drive::Mode::Route;
            d.speed = kFindSpeeds[below(kFindSpeeds.size())];
            autopilot_.drive(world, d);
            goal_ = nullptr;
            phase_ = Phase::Find;
            phaseUntil_ = frame_ + kFindFrames;
            if (act_ == Act::MeetCar) {
                spot_ = static_cast<Spot>(below(3));  // Behind, Beside, InFront
                gap_ = spot_ == Spot::Beside ? kBesideGaps[below(kBesideGaps.size())]
                                             : kCarGaps[below(kCarGaps.size())];
            } else if (act_ == Act::TrailCar) {
                spot_ = Spot::Trailing;
                gap_ = kTrailGaps[below(kTrailGaps.size())];
            } else {
                spot_ = below(2) ? Spot::PastBarrier : Spot::AtBarrier;
                gap_ = spot_ == Spot::AtBarrier ? kBarrierGaps[below(kBarrierGaps.size())]
                                                : kJunctionGaps[below(kJunctionGaps.size())];
            }
            // Long enough for a car that stopped for him to give up waiting and move on.
            wait_ = 240 + static_cast<uint64_t>(below(960));
            frames = static_cast<int>(kFindFrames + kApproachFrames + kBrakeFrames + wait_);
            break;
        }
        case Act::OncomingLane: {
            cmd::Drive d;
            d.mode = cmd::Drive::Mode::Route;
            d.lane = kOncomingLanes[below(kOncomingLanes.size())];
            d.speed = kOncomingSpeeds[below(kOncomingSpeeds.size())];
            autopilot_.drive(world, d);
            riding_ = true;
            frames = 300 + below(900);
            break;
        }
        case Act::Count:
            break;
    }
    until_ = frame_ + static_cast<uint64_t>(frames);
}

}  // namespace pw::runner
