/*
 * Runs one ad as a state machine: startLoad asks for an ad, completeLoad settles the request when
 * the plugin calls it, startShow puts a loaded ad on screen, and finish ends it. Each step checks
 * the state first, so a call out of order leaves it unchanged. The shared ledger supplies the
 * fill, takes the record and counts, and owns the ad while it is on screen.
 */
#include "platform/kits/ads/MobileAd.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/kits/ads/AdLedger.h"
#include "platform/kits/ads/AdRequest.h"

namespace pw {

namespace {
// An empty string passes, so callers check the length. The cast is needed because isdigit is
// undefined for negative char values.
bool digits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

MobileAd::MobileAd(std::shared_ptr<AdLedger> ledger, AdFormat format, std::string unitId, std::string label)
    : ledger_(std::move(ledger)), format_(format), unitId_(std::move(unitId)), label_(std::move(label)) {}

bool MobileAd::wellFormedUnitId(std::string_view id) {
    return wellFormedPublisherId(id, '/');
}

bool MobileAd::wellFormedPublisherId(std::string_view id, char separator) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The full length is 11 + 16 + 1 + 10 = 38; testing it first keeps the indexing below in
    // range.
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.substr(0, prefix.size()) != prefix) return false;
    const std::string_view rest = id.substr(prefix.size());
    return digits(rest.substr(0, 16)) && rest[16] == separator && digits(rest.substr(17));
}

void MobileAd::record(std::string_view op, std::string_view detail) const {
    std::string line = label_ + "." + std::string(op);
    if (!detail.empty()) line += " " + std::string(detail);
    ledger_->record(std::move(line));
}

void MobileAd::startLoad(const AdRequest& request) {
    const std::string what = unitId_ + (request.empty() ? " (empty request)" : " (request with keywords)");
    if (destroyed_) return record("loadAd", what + " ignored: destroyed");
    if (state_ == AdState::Shown) return record("loadAd", what + " ignored: on screen");
    record("loadAd", what);
    // Counts requests, not results: loading again while a load is in progress adds another.
    ledger_->countLoad(format_);
    state_ = AdState::Loading;
}

void MobileAd::completeLoad() {
    if (destroyed_ || state_ != AdState::Loading) return;
    // Comes before the fill check, so a malformed id fails even when its kind has no fill.
    if (!wellFormedUnitId(unitId_)) {
        state_ = AdState::Failed;
        Log::warning("Mobile ads: " + label_ + " failed to load: the ad unit id \"" + unitId_ + "\" is malformed");
        onAdFailedToLoad.emit("invalid ad unit id");
        return;
    }
    if (!ledger_->ready(format_)) return;  // no fill yet: it stays loading
    // Set before the handlers run, so one of them can already show the ad.
    state_ = AdState::Loaded;
    onAdLoaded.emit();
    loadedHook();
}

void MobileAd::loseFill() {
    if (state_ == AdState::Loaded) state_ = AdState::Loading;
}

bool MobileAd::queryLoaded() const {
    const bool loaded = !destroyed_ && state_ == AdState::Loaded;
    record("isLoaded", loaded ? "-> true" : "-> false");
    return loaded;
}

bool MobileAd::startShow() {
    if (destroyed_ || state_ != AdState::Loaded) {
        record("show", "ignored: not loaded");
        return false;
    }
    record("show");
    state_ = AdState::Shown;
    // The number comes from the ledger's common counter, which lets ads on screen be ordered by
    // when they were shown.
    showSeq_ = ledger_->nextShowSeq();
    ledger_->countShow(format_);
    ledger_->keepOnScreen(shared_from_this());
    onAdOpening.emit();
    return true;
}

void MobileAd::finish(AdOutcome outcome) {
    if (state_ != AdState::Shown) return;
    record("finish", adOutcomeName(outcome));
    // Held by the ledger until here; the handlers may be the last to hold it after this.
    const std::shared_ptr<MobileAd> self = shared_from_this();
    // Done before the hooks and events, so a handler that asks for the ads on screen no longer
    // finds this one.
    ledger_->releaseOnScreen(this);
    switch (outcome) {
        case AdOutcome::Completed:
            // Runs ahead of onAdClosed, so the close handlers see its effects. Skipped and failed
            // ads never reach it.
            completedHook();
            state_ = AdState::Closed;
            onAdClosed.emit();
            break;
        case AdOutcome::Skipped:
            state_ = AdState::Closed;
            onAdClosed.emit();
            break;
        case AdOutcome::Failed:
            state_ = AdState::Failed;
            onAdFailedToShow.emit("the ad could not be played");
            break;
    }
}

void MobileAd::markDestroyed() {
    record("destroy");
    destroyed_ = true;  // an ad on screen stays there until it ends
}

}  // namespace pw
