#pragma once
// Component types the scene tests load: one field of every kind, a target with operations,
// and a recorder of lifecycle hooks.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Registry.h"

namespace pw::test {

enum class ProbeMode { Idle, Driving, Parked = 7 };

class ProbeTarget : public Component {
public:
    int32_t id = 0;
    int32_t pings = 0;
    void Ping() { ++pings; }
    void PingBy(int32_t n) { pings += n; }
};

// Registered on its own: a reference to a ProbeTarget may name one of these.
class ProbeTargetDerived : public ProbeTarget {};

class ProbeOther : public Component {
public:
    int32_t value = 0;
};

class ProbeKinds : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    std::string label;
    ProbeMode mode = ProbeMode::Idle;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Vec4 v4{0, 0, 0, 0};
    Color tint;
    Color hexTint;
    Weak<GameObject> object;
    Weak<GameObject> prefab;
    Weak<ProbeTarget> target;
    Weak<ProbeTarget> derivedTarget;
    Weak<ProbeTarget> prefabTarget;
    Weak<ProbeTarget> none;
    ClipRef clip;
    TextureRef texture;
    std::vector<ButtonBinding> onPress;
    std::vector<bool> flags;
    std::vector<int32_t> counts;
    std::vector<float> speeds;
    std::vector<std::string> labels;
    std::vector<ProbeMode> modes;
    std::vector<Vec2> points2;
    std::vector<Vec3> points;
    std::vector<Vec4> points4;
    std::vector<Color> tints;
    std::vector<Weak<GameObject>> objects;
    std::vector<Weak<ProbeTarget>> targets;
    std::vector<ClipRef> clips;
    std::vector<TextureRef> textures;
};

// Appends "NAME:Hook@frame" to a shared log; loads a scene from Update when asked.
class ProbeLife : public Component {
public:
    static std::vector<std::string>& log();
    int32_t loadInUpdate = -1;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void note(const char* hook);
};

}  // namespace pw::test
