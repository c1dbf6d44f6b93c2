/*
 * Listens to the reward calendar between OnEnable and OnDisable. Each claim is looked up by its
 * day, added to the cash and saved. subscription_ holds the event's id, and 0 means not
 * subscribed.
 */
#include "menu/scripttt.h"

#include <string>

#include "menu/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/rewards/DailyRewardCalendar.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(scripttt) {}

void scripttt::OnEnable() {
    // Keeps one subscription if enabled twice in a row; a second would pay each claim twice.
    if (subscription_) return;
    // The weak reference makes a late call do nothing once the component is gone.
    Weak<scripttt> self(this);
    subscription_ = DailyRewardCalendar::instance(*world()).onClaimPrize.subscribe([self](int32_t day) {
        if (scripttt* s = self.get()) s->OnClaimPrize(day);
    });
}

void scripttt::OnDisable() {
    if (!subscription_) return;
    DailyRewardCalendar::instance(*world()).onClaimPrize.unsubscribe(subscription_);
    // Back to 0, or the next OnEnable would return without subscribing.
    subscription_ = 0;
}

void scripttt::OnClaimPrize(int32_t day) {
    const DailyReward reward = DailyRewardCalendar::instance(*world()).getReward(day);
    Log::info(reward.unit);
    Log::info(std::to_string(reward.amount));
    Log::info("Prize claimed !!!");
    PrefStore& prefs = world()->prefs();
    const int32_t cash = PrefKeys::addCash(prefs, reward.amount);
    Log::info(std::to_string(cash));
    prefs.save();  // the claim and its cash reach the disk together, at once
}

}  // namespace pw
