/*
 * Turns the words of a texture expectation into a GuiExpect and tests it against the last GUI
 * frame of the world. Parsing throws ScriptError on a bad form, while an unmet expectation comes
 * back as a message, so a caller can tell the two apart.
 */
#include "GuiExpect.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "ScriptParser.h"
#include "platform/core/World.h"
#include "platform/ui/GuiPass.h"

namespace pw::runner {
namespace {
constexpr const char* kUsage = "expect gui texture NAME [X Y W H]";
constexpr float kRectTolerance = 0.5f;

// The whole token must be a number, so 12px is refused; from_chars also reads inf and nan, which
// the isfinite test turns away.
float number(const Token& t) {
    float v = 0;
    const char* end = t.text.data() + t.text.size();
    const auto r = std::from_chars(t.text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        throw ScriptError(0, "expected a number, got \"" + t.text + "\"");
    return v;
}

std::string show(const Rect& r) {
    std::ostringstream s;
    s << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return s.str();
}

bool near(const Rect& a, const Rect& b) {
    return std::fabs(a.x - b.x) <= kRectTolerance && std::fabs(a.y - b.y) <= kRectTolerance &&
           std::fabs(a.width - b.width) <= kRectTolerance && std::fabs(a.height - b.height) <= kRectTolerance;
}
}  // namespace

GuiExpect parseExpectGui(const std::vector<Token>& args) {
    if (args.empty() || args[0].text != "texture") throw ScriptError(0, std::string("usage: ") + kUsage);
    if (args.size() != 2 && args.size() != 6)
        throw ScriptError(0, std::string("wrong number of arguments; usage: ") + kUsage);
    GuiExpect e{args[1].text, std::nullopt};
    if (args.size() == 6) e.rect = Rect{number(args[2]), number(args[3]), number(args[4]), number(args[5])};
    return e;
}

std::optional<std::string> checkGui(World& world, const GuiExpect& e) {
    const GuiFrame& frame = world.gui().lastFrame();
    std::string drawn;
    for (const GuiItem* item : frame.textures()) {
        if (item->texture.name != e.texture) continue;
        // One match is enough, since a texture can be drawn several times; misses are gathered for
        // the message in the form 10,20 100x50.
        if (!e.rect || near(item->rect, *e.rect)) return std::nullopt;
        drawn += (drawn.empty() ? "" : ", ") + show(item->rect);
    }
    const std::string want = "expected gui texture " + e.texture + (e.rect ? " at " + show(*e.rect) : "");
    // Empty means no item had this name: without a rectangle the first one by name has already
    // returned.
    if (drawn.empty()) return want + ", got no such texture in the last GUI pass";
    return want + ", got it at " + drawn;
}

}  // namespace pw::runner
