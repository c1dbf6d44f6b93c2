#pragma once
// Engine sample: a button binding that loads a scene by build index.
#include <cstdint>

#include "platform/core/Component.h"

namespace pw {

class DemoSceneSwitch : public Component {
public:
    void Load(int32_t buildIndex);
};

}  // namespace pw
