#pragma once
// The mini-map kit's marker item: an object that shows as an icon on the mini-map while its
// object is active and the item is not hidden. Hide takes the icon off at once.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/Assets.h"

namespace pw {

class MiniMapItem : public Component {
public:
    TextureRef icon;
    Color color{1, 1, 1, 1};
    bool visible = true;

    void Hide() { visible = false; }
    void Show() { visible = true; }
};

}  // namespace pw
