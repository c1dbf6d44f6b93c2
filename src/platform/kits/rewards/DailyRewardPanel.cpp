/*
 * Turns the amounts and units set on the component into the calendar's reward list at Awake, then
 * mirrors the calendar's state in the button and text on each Update. The calendar decides when a
 * claim is due; the panel keeps no claim state of its own.
 */
#include "platform/kits/rewards/DailyRewardPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kits/rewards/DailyRewardCalendar.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Text.h"

namespace pw {

PW_REGISTER(DailyRewardPanel) {
    t.field("amounts", &DailyRewardPanel::amounts)
        .field("units", &DailyRewardPanel::units)
        .field("claimButton", &DailyRewardPanel::claimButton)
        .field("dayText", &DailyRewardPanel::dayText)
        .op("Claim", &DailyRewardPanel::Claim);
}

void DailyRewardPanel::Awake() {
    const std::string where = "DailyRewardPanel on \"" + gameObject().name() + "\": ";
    // The length of amounts sets the number of days, so surplus units are ignored.
    if (units.size() != amounts.size())
        Log::error(where + "units has " + std::to_string(units.size()) + " entries for " +
                       std::to_string(amounts.size()) + " amounts; days without a unit get none",
                   &gameObject());
    std::vector<DailyReward> rewards;
    for (size_t i = 0; i < amounts.size(); ++i) {
        int32_t amount = amounts[i];
        if (amount < 0) {
            // A negative prize would take money away on a claim.
            Log::error(where + "amounts[" + std::to_string(i) + "] is " + std::to_string(amount) +
                           "; a day pays 0 or more, so it pays 0",
                       &gameObject());
            amount = 0;
        }
        // Amounts {100, 200} with one unit make day 2 pay 200 with an empty unit.
        rewards.push_back({amount, i < units.size() ? units[i] : std::string()});
    }
    DailyRewardCalendar::instance(*world()).setRewards(std::move(rewards));
}

void DailyRewardPanel::Update() {
    DailyRewardCalendar& calendar = DailyRewardCalendar::instance(*world());
    const bool due = calendar.canClaim();
    // setActive runs only when the state has to change, not on every frame.
    if (GameObject* b = claimButton.get(); b && b->activeSelf() != due) b->setActive(due);
    if (Text* t = dayText.get()) {
        if (due) {
            const int32_t day = calendar.nextDay();
            const DailyReward r = calendar.getReward(day);
            t->text = "Day " + std::to_string(day) + ": " + std::to_string(r.amount) + " " + r.unit;
        } else {
            t->text = "Come back tomorrow";
        }
    }
}

// claim() checks again that a reward is due, so a second press on the same day pays nothing. The
// panel catches up on its next Update.
void DailyRewardPanel::Claim() {
    DailyRewardCalendar::instance(*world()).claim();
}

}  // namespace pw
