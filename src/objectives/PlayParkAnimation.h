#pragma once
// A bobbing parking sign: plays the object's "UpDownAnim" clip at a quarter of its speed.
#include "platform/core/Component.h"

namespace pw {

class PlayParkAnimation : public Component {
public:
    static constexpr const char* kClip = "UpDownAnim";
    static constexpr float kSpeed = 0.25f;

    void Start() override;
};

}  // namespace pw
