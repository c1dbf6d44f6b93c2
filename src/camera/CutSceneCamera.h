#pragma once
// A camera the level films a cut scene with (level 1's opening flight): it stays on while
// `shownWith` is shown (the objective dialog) and, once that goes, switches its own object off
// for good, handing the view back to the chase camera. The object carries a Camera lens, which
// the window draws from over the chase camera while it is on, and usually an Animation that
// flies it.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class CutSceneCamera : public Component {
public:
    Weak<GameObject> shownWith;

    void LateUpdate() override;

private:
    bool seen_ = false;  // the dialog comes up in the level's first frames, not before this one
};

}  // namespace pw
