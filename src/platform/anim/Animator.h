#pragma once
// Named boolean parameters that select clips of an Animation: when a parameter turns true its
// clip plays from the start, when it turns false the clip stops where it is (a door that was
// told to open stays as far open as it got). parameters[i] plays clips[i]; a parameter with
// no clip (or an empty name) is a plain flag.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class Animation;

class Animator : public Component {
public:
    Weak<Animation> animation;  // none: the Animation on this object
    std::vector<std::string> parameters;
    std::vector<std::string> clips;

    void Awake() override;

    // An unknown parameter is a content fault: a warning, and nothing changes.
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;
    bool hasParameter(std::string_view parameter) const;

private:
    int indexOf(std::string_view parameter) const;
    Animation* target() const;
    std::vector<char> values_;  // one per parameter; all false at the start
};

}  // namespace pw
