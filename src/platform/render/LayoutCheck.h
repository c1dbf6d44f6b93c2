#pragma once
// Checks what the retained UI puts on screen, as the window would draw it at a given size,
// with the window's own font:
// - every visible text fits its rectangle;
// - every visible element lies on the screen;
// - no control or text lies over another control or text, no image lies over a control or a
//   text, no control or text crosses the edge of an image it is not part of, and none sticks
//   out of the panel (image) it sits in.
// Elements of one object, and an element with what lies inside it in the hierarchy, may
// overlap (a button and its label, a panel and its content), except a control inside a text's
// object with that text (a hint's close button over the hint). Deliberate covers are declared in content with a
// UiCover; an opaque declared cover hides what it covers whole. A fault names both objects by path.
#include <string>
#include <vector>

struct ImFont;

namespace pw {
class World;
}

namespace pw::render {

std::vector<std::string> checkLayout(const World& world, const ImFont& font, float windowWidth, float windowHeight);

}  // namespace pw::render
