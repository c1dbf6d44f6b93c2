/*
 * Makes the probe components known to the reflection registry, so that scene files can name their
 * types, fields and operations, and records lifecycle hooks for the tests. The loader fills the
 * registered members by name; ProbeLife then adds a line to a shared log as its hooks run. That
 * log belongs to the process and not to a world, so a test has to clear it before relying on its
 * contents.
 */
#include "SceneProbes.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace pw::test {

// These numbers must agree with the enum in the header. The gap between 1 and 7 gives the tests a
// number that no value has.
PW_REGISTER_ENUM(ProbeMode, {{"Idle", 0}, {"Driving", 1}, {"Parked", 7}});

// Error messages list operations as Ping, PingBy, and SceneErrorsTest checks that text, so the
// order here matters.
PW_REGISTER(ProbeTarget) {
    t.field("id", &ProbeTarget::id).op("Ping", &ProbeTarget::Ping).op("PingBy", &ProbeTarget::PingBy);
}
PW_REGISTER(ProbeTargetDerived) {
    t.field("id", &ProbeTargetDerived::id).op("Ping", &ProbeTargetDerived::Ping);
}
PW_REGISTER(ProbeOther) {
    t.field("value", &ProbeOther::value);
}

// The message for an unknown field lists the names beginning with flag, count, and a test expects
// just that, so these two must stay in front.
PW_REGISTER(ProbeKinds) {
    t.field("flag", &ProbeKinds::flag)
        .field("count", &ProbeKinds::count)
        .field("speed", &ProbeKinds::speed)
        .field("label", &ProbeKinds::label)
        .field("mode", &ProbeKinds::mode)
        .field("v2", &ProbeKinds::v2)
        .field("v3", &ProbeKinds::v3)
        .field("v4", &ProbeKinds::v4)
        .field("tint", &ProbeKinds::tint)
        .field("hexTint", &ProbeKinds::hexTint)
        .field("object", &ProbeKinds::object)
        .field("prefab", &ProbeKinds::prefab)
        .field("target", &ProbeKinds::target)
        .field("derivedTarget", &ProbeKinds::derivedTarget)
        .field("prefabTarget", &ProbeKinds::prefabTarget)
        .field("none", &ProbeKinds::none)
        .field("clip", &ProbeKinds::clip)
        .field("texture", &ProbeKinds::texture)
        .field("onPress", &ProbeKinds::onPress)
        .field("flags", &ProbeKinds::flags)
        .field("counts", &ProbeKinds::counts)
        .field("speeds", &ProbeKinds::speeds)
        .field("labels", &ProbeKinds::labels)
        .field("modes", &ProbeKinds::modes)
        .field("points2", &ProbeKinds::points2)
        .field("points", &ProbeKinds::points)
        .field("points4", &ProbeKinds::points4)
        .field("tints", &ProbeKinds::tints)
        .field("objects", &ProbeKinds::objects)
        .field("targets", &ProbeKinds::targets)
        .field("clips", &ProbeKinds::clips)
        .field("textures", &ProbeKinds::textures);
}

PW_REGISTER(ProbeLife) {
    t.field("loadInUpdate", &ProbeLife::loadInUpdate);
}

// The list is created on the first call and returned by reference, so callers can clear it.
std::vector<std::string>& ProbeLife::log() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes lines such as "B:Load@1". The frame comes from the component's world, so it must already
// belong to one.
void ProbeLife::note(const char* hook) {
    log().push_back(name() + ":" + hook + "@" + std::to_string(world()->frameCount()));
}

void ProbeLife::Awake() {
    note("Awake");
}
void ProbeLife::OnEnable() {
    note("OnEnable");
}
void ProbeLife::OnDestroy() {
    note("OnDestroy");
}

void ProbeLife::Update() {
    // A negative value, the default, means there is nothing to load.
    if (loadInUpdate < 0) return;
    world()->system<SceneManager>().loadSceneAsync(loadInUpdate);
    // Noted after the request, so hooks run inside the call would show up ahead of this line.
    note("Load");
    // Without this reset each later Update would ask for the scene again.
    loadInUpdate = -1;
}

}  // namespace pw::test
