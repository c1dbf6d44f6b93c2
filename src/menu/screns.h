#pragma once
// The developer's screenshot key: C writes a picture at four times the screen resolution. The
// file name is fixed and the file goes to the user's data folder, nowhere else.
#include "platform/core/Component.h"

namespace pw {

class screns : public Component {
public:
    static constexpr const char* kFileName = "Screenshot.png";
    static constexpr int kScale = 4;

    void Update() override;
};

}  // namespace pw
