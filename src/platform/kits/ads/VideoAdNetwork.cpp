/*
 * Runs a video-ad network as a small state machine per placement. A well-formed game id creates
 * two placements in Loading, frameStart moves them to Loaded once the ledger reports fill, show
 * moves one to Shown, and finish sends it back to Loading. At most one video is on screen, and
 * showing_ is empty when there is none. Both finish and a refused show report their result through
 * end.
 */
#include "platform/kits/ads/VideoAdNetwork.h"

#include <cctype>
#include <utility>

#include "platform/core/Log.h"
#include "platform/kits/ads/AdLedger.h"

namespace pw {

const char* videoShowResultName(VideoShowResult result) {
    switch (result) {
        case VideoShowResult::Failed:
            return "Failed";
        case VideoShowResult::Skipped:
            return "Skipped";
        case VideoShowResult::Finished:
            return "Finished";
    }
    return "?";
}

VideoAdNetwork::VideoAdNetwork(std::shared_ptr<AdLedger> ledger) : ledger_(std::move(ledger)) {}

bool VideoAdNetwork::wellFormedGameId(std::string_view id) {
    if (id.size() != 7) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::optional<AdFormat> VideoAdNetwork::formatOf(std::string_view placement) {
    if (placement == kDefaultPlacement) return AdFormat::VideoDefault;
    if (placement == kRewardedPlacement) return AdFormat::VideoRewarded;
    return std::nullopt;
}

// Only the first call takes effect, even when its id is malformed: a later call with a good id is
// recorded and then ignored, so usable_ stays false and placements_ stays empty.
void VideoAdNetwork::initialize(const std::string& gameId, bool testMode) {
    ledger_->record("video.initialize " + gameId + (testMode ? " test" : " live"));
    if (initialized_) return;  // the network keeps its first initialisation
    initialized_ = true;
    testMode_ = testMode;
    gameId_ = gameId;
    usable_ = wellFormedGameId(gameId);
    if (!usable_) {
        Log::warning("Video ads: the game id \"" + gameId + "\" is malformed; no video will be ready");
        return;
    }
    placements_[std::string(kDefaultPlacement)] = AdState::Loading;
    placements_[std::string(kRewardedPlacement)] = AdState::Loading;
}

bool VideoAdNetwork::isReady(std::string_view placement) const {
    const bool ready = placementState(placement) == AdState::Loaded;
    ledger_->record("video.isReady " + std::string(placement) + (ready ? " -> true" : " -> false"));
    return ready;
}

AdState VideoAdNetwork::placementState(std::string_view placement) const {
    auto it = placements_.find(placement);
    return it == placements_.end() ? AdState::Created : it->second;
}

// Playing needs nothing on screen and a placement in Loaded. That path returns without an event,
// since its result comes later from finish; otherwise onFinish is raised with Failed before this
// call returns.
void VideoAdNetwork::show(std::string_view placement) {
    const std::string name(placement);
    ledger_->record("video.show " + name);
    auto it = placements_.find(placement);
    // The network answers a show it cannot play with a failed result, at once.
    if (!onScreen() && it != placements_.end() && it->second == AdState::Loaded) {
        it->second = AdState::Shown;
        showing_ = name;
        showSeq_ = ledger_->nextShowSeq();
        // The dereference holds because placements_ only ever gets the two names formatOf knows.
        ledger_->countShow(*formatOf(placement));
        return;
    }
    end(name, VideoShowResult::Failed);
}

void VideoAdNetwork::finish(AdOutcome outcome) {
    if (!onScreen()) return;
    // showing_ is emptied and the state reset before end emits, so an onFinish handler already
    // sees no video on screen.
    const std::string placement = std::exchange(showing_, {});
    placements_[placement] = AdState::Loading;  // the next video is fetched
    ledger_->record("video.finish " + placement + " " + adOutcomeName(outcome));
    end(placement, outcome == AdOutcome::Completed ? VideoShowResult::Finished
                   : outcome == AdOutcome::Skipped ? VideoShowResult::Skipped
                                                   : VideoShowResult::Failed);
}

void VideoAdNetwork::end(const std::string& placement, VideoShowResult result) {
    ledger_->record("video.onFinish " + placement + " " + videoShowResultName(result));
    onFinish.emit(placement, result);
}

void VideoAdNetwork::frameStart() {
    if (!usable_) return;
    for (auto& [name, state] : placements_)
        if (state == AdState::Loading && ledger_->ready(*formatOf(name))) state = AdState::Loaded;
}

void VideoAdNetwork::setReady(std::string_view placement, bool ready) {
    auto format = formatOf(placement);
    if (!format) return;
    ledger_->setReady(*format, ready);
    auto it = placements_.find(placement);
    // Withdrawing fill takes back a video that is Loaded, while one in Shown plays on. With ready
    // true no state changes here; the move to Loaded is left to frameStart.
    if (!ready && it != placements_.end() && it->second == AdState::Loaded) it->second = AdState::Loading;
}

}  // namespace pw
