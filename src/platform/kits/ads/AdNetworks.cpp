/*
 * Joins the two networks over one shared ledger and passes each frame start, fill change and
 * ending to the side it concerns. The ledger must be built before the networks, which the member
 * order in the class ensures.
 */
#include "platform/kits/ads/AdNetworks.h"

namespace pw {

AdNetworks::AdNetworks(World& /*world*/) : ledger_(std::make_shared<AdLedger>()), admob_(ledger_), video_(ledger_) {}

AdNetworks::~AdNetworks() {
    ledger_->clearOnScreen();  // ads still on screen hold the ledger
}

void AdNetworks::frameStart() {
    admob_.frameStart();
    video_.frameStart();
}

void AdNetworks::setReady(AdFormat format, bool ready) {
    switch (format) {
        case AdFormat::VideoDefault:
            return video_.setReady(VideoAdNetwork::kDefaultPlacement, ready);
        case AdFormat::VideoRewarded:
            return video_.setReady(VideoAdNetwork::kRewardedPlacement, ready);
        default:
            return admob_.setReady(format, ready);
    }
}

bool AdNetworks::anyOnScreen() const {
    return video_.onScreen() || admob_.latestOnScreen() != nullptr;
}

bool AdNetworks::finishShowing(AdOutcome outcome) {
    auto ad = admob_.latestOnScreen();
    // Both networks may have an ad up at once, and the higher show number ends first: with 4 for
    // the mobile ad and 5 for the video, the video ends.
    if (video_.onScreen() && (!ad || video_.showSeq() > ad->showSeq())) {
        video_.finish(outcome);
        return true;
    }
    if (!ad) return false;
    ad->finish(outcome);
    return true;
}

}  // namespace pw
