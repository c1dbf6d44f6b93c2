#pragma once
// A bobbing arrow sign: plays the object's "UpDownAnim" clip at a quarter of its speed.
#include "platform/core/Component.h"

namespace pw {

class PlayArrowAnimation : public Component {
public:
    static constexpr const char* kClip = "UpDownAnim";
    static constexpr float kSpeed = 0.25f;

    void Start() override;
};

}  // namespace pw
