#pragma once
// The ad kinds of the two simulated networks, named as the scenario runner and the call
// record name them: "admob.banner", "admob.interstitial", "admob.rewarded", "video.default",
// "video.rewardedVideo".
#include <array>
#include <optional>
#include <string_view>

namespace pw {

enum class AdFormat { AdmobBanner, AdmobInterstitial, AdmobRewarded, VideoDefault, VideoRewarded };

inline constexpr std::array<AdFormat, 5> kAllAdFormats = {AdFormat::AdmobBanner, AdFormat::AdmobInterstitial,
                                                          AdFormat::AdmobRewarded, AdFormat::VideoDefault,
                                                          AdFormat::VideoRewarded};

const char* adFormatName(AdFormat format);
std::optional<AdFormat> adFormatFromName(std::string_view name);

}  // namespace pw
