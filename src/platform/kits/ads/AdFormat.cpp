/*
 * Maps ad kinds to their names and back. The reverse lookup compares against adFormatName, so each
 * spelling lives in the switch alone, and a new kind must also join kAllAdFormats to be found by
 * name.
 */
#include "platform/kits/ads/AdFormat.h"

namespace pw {

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AdmobBanner:
            return "admob.banner";
        case AdFormat::AdmobInterstitial:
            return "admob.interstitial";
        case AdFormat::AdmobRewarded:
            return "admob.rewarded";
        case AdFormat::VideoDefault:
            return "video.default";
        case AdFormat::VideoRewarded:
            return "video.rewardedVideo";
    }
    return "?";
}

std::optional<AdFormat> adFormatFromName(std::string_view name) {
    for (AdFormat f : kAllAdFormats)
        if (name == adFormatName(f)) return f;
    return std::nullopt;
}

}  // namespace pw
