#pragma once
// Assets that fields refer to by name. Headless runs need only what the game logic reads:
// a clip's name and length, an image's name.
#include <memory>
#include <string>

namespace pw {

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
};
using ClipRef = std::shared_ptr<const AudioClip>;

struct TextureRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TextureRef&) const = default;
};

}  // namespace pw
