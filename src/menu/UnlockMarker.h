#pragma once
// A marker placed in a level on an object that becomes active when the player has earned a
// vehicle (under a level-clear dialog, for instance): each activation releases the vehicles
// for purchase. Releases are only ever written as 1, so a vehicle stays released.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace pw {

class UnlockMarker : public Component {
public:
    void OnEnable() override;

    const std::vector<std::string_view>& releaseKeys() const { return keys_; }

protected:
    UnlockMarker(std::initializer_list<std::string_view> keys) : keys_(keys) {}

private:
    std::vector<std::string_view> keys_;
};

}  // namespace pw
