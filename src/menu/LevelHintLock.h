#pragma once
// A lock overlay on a menu control that stays until enough career levels are open; tapping
// it shows its hint text for a moment. TextEnable and Lockenable differ only in the count.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class GameObject;
template <class T>
class TypeBuilder;

class LevelHintLock : public Component {
public:
    Weak<GameObject> Text;  // the hint shown on a tap

    static constexpr float kHintSeconds = 1.0f;

    // The check is made once, when the overlay wakes.
    void Awake() override;

    void Clicked_Fun();
    void Delay();

    template <class T>
    static void describeBase(TypeBuilder<T>& t);

protected:
    explicit LevelHintLock(int32_t openAbove) : openAbove_(openAbove) {}

private:
    int32_t openAbove_;  // the overlay goes once "LevelsClearedAmature" is above this
};

}  // namespace pw
