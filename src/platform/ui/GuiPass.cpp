#include "platform/ui/GuiPass.h"

namespace pw {

void GuiPass::beginFrame(float screenWidth, float screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
}

}  // namespace pw
