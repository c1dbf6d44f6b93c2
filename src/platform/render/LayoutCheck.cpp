#include "platform/render/LayoutCheck.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/reflect/FieldText.h"
#include "platform/render/ReferenceScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCover.h"

namespace pw::render {
namespace {

// Less than this much overlap, in window pixels each way, is two edges touching.
constexpr float kSlack = 1.0f;
// Below this alpha a colour draws nothing; from this one up it hides what lies below.
constexpr float kInvisible = 0.02f;
constexpr float kOpaque = 0.95f;

enum class Kind { Image, Control, Text };

struct Element {
    const GameObject* object;
    Kind kind;
    Rect box;  // window pixels: the rectangle, or for a text the box its glyphs take
    bool opaque = false;
    std::string text;
};

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Image:
            return "image";
        case Kind::Control:
            return "control";
        case Kind::Text:
            return "text";
    }
    return "";
}

bool overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool related(const GameObject& a, const GameObject& b) {
    return &a == &b || a.isDescendantOf(b) || b.isDescendantOf(a);
}

// A control and a text of one tree belong together when the text is the control's label (on
// it or inside it); a control placed inside a text's object (a hint's close button) must
// still keep off the text.
bool belongTogether(const Element& a, const Element& b) {
    if (!related(*a.object, *b.object)) return false;
    auto inside = [](const Element& text, const Element& control) {
        return text.kind == Kind::Text && control.kind == Kind::Control && control.object->isDescendantOf(*text.object);
    };
    return !inside(a, b) && !inside(b, a);
}

std::string size(const Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f x %.0f", r.width, r.height);
    return buf;
}

class Collector {
public:
    Collector(const ImFont& font, float w, float h) : font_(font), screen_(ReferenceScreen::fit(w, h)), width_(w) {}

    // The elements in the order the painter draws them.
    void walk(const GameObject& o) {
        const Rect r = screen_.toWindow(RectTransform::screenRectOf(o));
        const Image* img = o.getComponent<Image>();
        const bool drawn = img && img->enabled() && img->color.a > kInvisible && r.width > 0 && r.height > 0;
        const Button* button = o.getComponent<Button>();
        const Slider* slider = o.getComponent<Slider>();
        const Scrollbar* bar = o.getComponent<Scrollbar>();
        const MiniMap* map = o.getComponent<MiniMap>();
        const bool control = (button && button->enabled()) || (slider && slider->enabled()) || (bar && bar->enabled());
        if (control)
            out.push_back({&o, Kind::Control, r, drawn && img->color.a >= kOpaque, {}});
        else if (drawn || (map && map->enabled()))
            out.push_back({&o, Kind::Image, r, drawn && img->color.a >= kOpaque, {}});
        if (const Text* t = o.getComponent<Text>();
            t && t->enabled() && t->color.a > kInvisible && t->text.find_first_not_of(" \t\n") != std::string::npos)
            out.push_back({&o, Kind::Text, glyphs(*t, r), false, t->text});
        for (const GameObject* child : o.children())
            if (child->activeInHierarchy()) walk(*child);
    }

    // Where the painter puts a text: its extent centred in the rectangle, kept on screen.
    Rect glyphs(const Text& t, const Rect& r) const {
        const float px = static_cast<float>(std::max(t.fontSize, 6)) * screen_.scale;
        const ImVec2 extent = font_.CalcTextSizeA(px, FLT_MAX, 0, t.text.c_str());
        float x = r.x + (r.width - extent.x) / 2;
        x = std::max(0.0f, std::min(x, width_ - extent.x));
        return {x, r.y + (r.height - extent.y) / 2, extent.x, extent.y};
    }

    const ReferenceScreen& screen() const { return screen_; }
    std::vector<Element> out;

private:
    const ImFont& font_;
    ReferenceScreen screen_;
    float width_;
};

// The cover (`over` or an ancestor) that declares `over`, drawn later, to lie over `under`.
const GameObject* declaredCover(const GameObject& over, const GameObject& under) {
    for (const GameObject* o = &over; o; o = o->parent()) {
        const UiCover* cover = o->getComponent<UiCover>();
        if (cover && cover->enabled() && cover->liesOver(under)) return o;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> checkLayout(const World& world, const ImFont& font, float windowWidth, float windowHeight) {
    Collector c(font, windowWidth, windowHeight);
    for (const GameObject* root : world.roots())
        if (root->activeInHierarchy()) c.walk(*root);
    const std::vector<Element>& e = c.out;

    // What an opaque declared cover drawn later hides whole is not on screen.
    std::vector<bool> hidden(e.size(), false);
    for (size_t i = 0; i < e.size(); ++i)
        for (size_t j = i + 1; j < e.size() && !hidden[i]; ++j)
            hidden[i] = e[j].opaque && !related(*e[i].object, *e[j].object) && contains(e[j].box, e[i].box) &&
                        declaredCover(*e[j].object, *e[i].object);

    std::vector<std::string> faults;
    const Rect screen =
        c.screen().toWindow(Rect{0, 0, RectTransform::kReferenceWidth, RectTransform::kReferenceHeight});
    for (size_t i = 0; i < e.size(); ++i) {
        if (hidden[i]) continue;
        const Element& a = e[i];
        const std::string path = objectPath(*a.object);
        if (a.kind == Kind::Text) {
            const Rect own = c.screen().toWindow(RectTransform::screenRectOf(*a.object));
            if (a.box.width > own.width + kSlack || a.box.height > own.height + kSlack)
                faults.push_back(path + ": text \"" + a.text + "\" (" + size(a.box) + ") overflows its rect (" +
                                 size(own) + ")");
        }
        if (!contains(screen, a.box)) faults.push_back(path + ": " + kindName(a.kind) + " lies off screen");
    }
    for (size_t i = 0; i < e.size(); ++i) {
        if (hidden[i]) continue;
        const Element& a = e[i];  // drawn first
        for (size_t j = i + 1; j < e.size(); ++j) {
            const Element& b = e[j];  // drawn over it
            if (hidden[j]) continue;
            // A control or a text inside a panel stays within it.
            if (a.kind == Kind::Image && b.kind != Kind::Image && b.object->isDescendantOf(*a.object) &&
                !contains(a.box, b.box)) {
                faults.push_back(std::string(kindName(b.kind)) + " " + objectPath(*b.object) + " sticks out of image " +
                                 objectPath(*a.object));
                continue;
            }
            if (belongTogether(a, b) || !overlap(a.box, b.box)) continue;
            const bool texts = a.kind == Kind::Text && b.kind == Kind::Text;
            // A cover lets off what it covers whole; a control or a text it only half hides is
            // still a fault (a panel cutting a button in two).
            if (const GameObject* cover = declaredCover(*b.object, *a.object);
                cover && !texts &&
                (a.kind == Kind::Image || contains(c.screen().toWindow(RectTransform::screenRectOf(*cover)), a.box)))
                continue;
            if (a.kind == Kind::Image && b.kind == Kind::Image) continue;  // decoration on decoration
            std::string what;
            if (a.kind == Kind::Image) {
                if (contains(a.box, b.box)) continue;  // a backdrop
                what = " crosses the edge of ";
            } else {
                what = " lies over ";
            }
            faults.push_back(std::string(kindName(b.kind)) + " " + objectPath(*b.object) + what + kindName(a.kind) +
                             " " + objectPath(*a.object));
        }
    }
    return faults;
}

}  // namespace pw::render
