/*
 * Keeps a bounded record of calls and picks out those made after a given mark.
 */
#include "platform/kits/ads/AdLedger.h"

#include <algorithm>

#include "platform/kits/ads/MobileAd.h"

namespace pw {

void AdLedger::record(std::string call) {
    calls_.push_back(std::move(call));
    ++callCount_;
    if (calls_.size() > kMaxCalls) calls_.pop_front();
}

std::deque<std::string> AdLedger::callsSince(uint64_t from) const {
    // Marks count from the first call ever recorded. After 5000 calls the oldest one kept is
    // number 904, so a mark of 1000 starts at position 96.
    const uint64_t firstKept = callCount_ - calls_.size();
    if (from < firstKept) from = firstKept;
    if (from > callCount_) from = callCount_;  // a mark from another ledger: nothing came after it
    return {calls_.begin() + static_cast<std::ptrdiff_t>(from - firstKept), calls_.end()};
}

void AdLedger::releaseOnScreen(const MobileAd* ad) {
    std::erase_if(onScreen_, [ad](const std::shared_ptr<MobileAd>& p) { return p.get() == ad; });
}

}  // namespace pw
