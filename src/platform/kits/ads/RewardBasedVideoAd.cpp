#include "platform/kits/ads/RewardBasedVideoAd.h"

namespace pw {

void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& unitId) {
    if (state() != AdState::Shown) setUnitId(unitId);  // the video on screen keeps its unit
    startLoad(request);
}

}  // namespace pw
