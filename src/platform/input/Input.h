#pragma once
// Keys and named axes. A driver (the scenario runner, later a window) feeds raw state; the
// world latches it once per frame, so every component sees the same input in a frame.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

enum class Key { Escape, W, A, S, D, LeftShift, F, C, Space, R, H, L, Return, UpArrow, DownArrow, LeftArrow, RightArrow, Count };

std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key key);

class Input {
public:
    // Fed by the driver at any time.
    void setKey(Key key, bool down) { raw_[index(key)] = down; }
    void setAxis(std::string_view name, float value) { rawAxes_[std::string(name)] = value; }
    // On-screen controls add their share to an axis while they are held (owner: any id that
    // is unique to the control). An axis with shares reads the driver's value plus every
    // share, clamped to -1 ... 1, so gas and brake held together cancel out.
    void setAxisShare(std::string_view name, uint64_t owner, float value);
    void clearAxisShares(uint64_t owner);
    // The device's sideways tilt, -1 (tipped fully left) ... 1 (fully right); NaN reads 0.
    void setTilt(float tilt);
    // What the driver has fed so far, before the next latch (a recorder reads these).
    bool rawKey(Key key) const { return raw_[index(key)]; }
    const std::map<std::string, float, std::less<>>& rawAxes() const { return rawAxes_; }
    float rawTilt() const { return rawTilt_; }

    // Called by the world at step 2 of each frame.
    void latch();

    bool getKeyDown(Key key) const { return now_[index(key)] && !before_[index(key)]; }
    bool getKey(Key key) const { return now_[index(key)]; }
    bool getKeyUp(Key key) const { return !now_[index(key)] && before_[index(key)]; }
    float getAxis(std::string_view name) const;
    float tilt() const { return tilt_; }

private:
    static size_t index(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> raw_{}, now_{}, before_{};
    std::map<std::string, float, std::less<>> rawAxes_, axes_;
    std::map<std::pair<std::string, uint64_t>, float> shares_;
    float rawTilt_ = 0, tilt_ = 0;
};

}  // namespace pw
