#pragma once
// What the simulated networks share: the record of every call made to them, show and load
// counts per ad kind, and the readiness (fill) that a test, a scenario or a setting controls.
// Ads hold it by shared pointer, so an ad kept by a component outlives nothing it needs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/ads/AdFormat.h"

namespace pw {

class MobileAd;

class AdLedger {
public:
    // The oldest calls are dropped past this many; the counts keep counting.
    static constexpr size_t kMaxCalls = 4096;

    void record(std::string call);
    const std::deque<std::string>& calls() const { return calls_; }
    // Index of the next call to be recorded, so a caller can look at what came after it.
    uint64_t callCount() const { return callCount_; }
    // Calls recorded since `from` (an earlier callCount()), oldest first.
    std::deque<std::string> callsSince(uint64_t from) const;

    void countShow(AdFormat format) { ++shows_[index(format)]; }
    void countLoad(AdFormat format) { ++loads_[index(format)]; }
    int shows(AdFormat format) const { return shows_[index(format)]; }
    int loads(AdFormat format) const { return loads_[index(format)]; }

    // Every kind has fill unless told otherwise.
    bool ready(AdFormat format) const { return ready_[index(format)]; }
    void setReady(AdFormat format, bool ready) { ready_[index(format)] = ready; }

    // An ad on screen stays alive until it ends, even when the game has let go of it (it shows
    // an interstitial and destroys it in the same frame).
    void keepOnScreen(std::shared_ptr<MobileAd> ad) { onScreen_.push_back(std::move(ad)); }
    void releaseOnScreen(const MobileAd* ad);
    void clearOnScreen() { onScreen_.clear(); }
    const std::vector<std::shared_ptr<MobileAd>>& onScreen() const { return onScreen_; }

    uint64_t nextAdId() { return ++lastAdId_; }
    uint64_t nextShowSeq() { return ++lastShowSeq_; }

private:
    static size_t index(AdFormat f) { return static_cast<size_t>(f); }
    std::deque<std::string> calls_;
    uint64_t callCount_ = 0;
    std::array<int, kAllAdFormats.size()> shows_{}, loads_{};
    std::array<bool, kAllAdFormats.size()> ready_{true, true, true, true, true};
    uint64_t lastAdId_ = 0, lastShowSeq_ = 0;
    std::vector<std::shared_ptr<MobileAd>> onScreen_;
};

}  // namespace pw
