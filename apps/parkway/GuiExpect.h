#pragma once
// `expect gui texture NAME [X Y W H]`: the last immediate-mode pass drew the texture NAME, at
// that rectangle of the 1280 x 720 reference screen (within half a unit) when one is given.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Rect.h"

namespace pw {
class World;
}

namespace pw::runner {

struct Token;

struct GuiExpect {
    std::string texture;
    std::optional<Rect> rect;
};

// The tokens after "expect gui". Throws ScriptError (line 0) on a bad form.
GuiExpect parseExpectGui(const std::vector<Token>& args);
// None when the expectation holds; else what was expected and what was drawn.
std::optional<std::string> checkGui(World& world, const GuiExpect& e);

}  // namespace pw::runner
