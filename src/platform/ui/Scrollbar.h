#pragma once
// A scrollbar of the retained UI: value is the handle position and size the handle length,
// both fractions 0 ... 1 of the track.
#include "platform/core/Component.h"

namespace pw {

class Scrollbar : public Component {
public:
    float value = 0;
    float size = 0.2f;
    bool interactable = true;

    void Awake() override;

    void setValue(float v);
    void setSize(float s);
};

}  // namespace pw
