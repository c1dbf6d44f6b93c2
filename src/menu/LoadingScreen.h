#pragma once
// The animated loading picture: cycles through the first four pictures of its list.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class GameObject;

class LoadingScreen : public Component {
public:
    std::vector<Weak<GameObject>> images;  // at least four
    int32_t i = 0;                         // the picture on show

    static constexpr int32_t kPictures = 4;
    static constexpr float kInterval = 0.25f;

    void Awake() override;
    void Start() override;

    void ChangeImage();

private:
    void showOnly(int32_t index);
};

}  // namespace pw
