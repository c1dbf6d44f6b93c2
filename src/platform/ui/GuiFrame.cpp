/*
 * Searches and orders the items of one GUI frame; the pointers returned lead into items and hold
 * only while it is unchanged.
 */
#include "platform/ui/GuiFrame.h"

#include <algorithm>

namespace pw {

std::vector<const GuiItem*> GuiFrame::ofKind(GuiKind kind) const {
    std::vector<const GuiItem*> out;
    for (const GuiItem& i : items)
        if (i.kind == kind) out.push_back(&i);
    return out;
}

const GuiItem* GuiFrame::find(GuiKind kind, std::string_view key) const {
    for (const GuiItem& i : items)
        if (i.kind == kind && (i.text == key || (!i.texture.empty() && i.texture.name == key))) return &i;
    return nullptr;
}

std::vector<const GuiItem*> GuiFrame::drawOrder() const {
    std::vector<const GuiItem*> out;
    out.reserve(items.size());
    for (const GuiItem& i : items) out.push_back(&i);
    // Larger depth comes first, and stable_sort keeps items of equal depth in list order: depths
    // 1, 5, 5 become 5, 5, 1.
    std::stable_sort(out.begin(), out.end(), [](const GuiItem* a, const GuiItem* b) { return a->depth > b->depth; });
    return out;
}

}  // namespace pw
