#pragma once
// The calendar's panel in the menu. Its fields are the calendar's content: day n pays
// amounts[n-1] of units[n-1]. It shows the claim button only while a claim is due.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class GameObject;
class Text;

class DailyRewardPanel : public Component {
public:
    std::vector<int32_t> amounts;
    std::vector<std::string> units;
    Weak<GameObject> claimButton;
    Weak<Text> dayText;

    void Awake() override;
    void Update() override;

    void Claim();  // bound to the claim button
};

}  // namespace pw
