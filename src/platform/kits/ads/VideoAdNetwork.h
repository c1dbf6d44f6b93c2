#pragma once
// The video-ad network, simulated in process: full-screen videos addressed by placement. A
// placement is ready once the network is initialised with a well-formed game id, a frame has
// passed and its kind has fill; after a show it fetches its next video, ready a frame later.
// Every show ends with onFinish(placement, result), including a show that cannot start.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kits/KitEvent.h"
#include "platform/kits/ads/AdFormat.h"
#include "platform/kits/ads/AdLifecycle.h"

namespace pw {

class AdLedger;

enum class VideoShowResult { Failed, Skipped, Finished };
const char* videoShowResultName(VideoShowResult result);

class VideoAdNetwork {
public:
    static constexpr std::string_view kDefaultPlacement = "default";
    static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

    explicit VideoAdNetwork(std::shared_ptr<AdLedger> ledger);

    // ---- the network's operations
    void initialize(const std::string& gameId, bool testMode);
    bool isReady() const { return isReady(kDefaultPlacement); }
    bool isReady(std::string_view placement) const;
    void show() { show(kDefaultPlacement); }
    void show(std::string_view placement);

    KitEvent<std::string, VideoShowResult> onFinish;

    bool initialized() const { return initialized_; }
    bool testMode() const { return testMode_; }
    const std::string& gameId() const { return gameId_; }
    static bool wellFormedGameId(std::string_view id);  // 7 decimal digits

    // ---- the simulation's side
    void frameStart();
    void setReady(std::string_view placement, bool ready);
    AdState placementState(std::string_view placement) const;
    bool onScreen() const { return !showing_.empty(); }
    const std::string& placementOnScreen() const { return showing_; }
    uint64_t showSeq() const { return showSeq_; }
    void finish(AdOutcome outcome);  // the video on screen ends so; nothing when none is

    // The ad kind of a known placement.
    static std::optional<AdFormat> formatOf(std::string_view placement);

private:
    void end(const std::string& placement, VideoShowResult result);

    std::shared_ptr<AdLedger> ledger_;
    bool initialized_ = false;
    bool usable_ = false;  // initialised with a well-formed id
    bool testMode_ = false;
    std::string gameId_;
    // Loading until a frame after initialisation or a show; Loaded when ready; Shown on screen.
    std::map<std::string, AdState, std::less<>> placements_;
    std::string showing_;
    uint64_t showSeq_ = 0;
};

}  // namespace pw
