#include "window/WindowInput.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/ReferenceScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/PointerInput.h"

namespace pw::runner {
namespace {

std::optional<Key> engineKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_F: return Key::F;
        case SDL_SCANCODE_C: return Key::C;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_R: return Key::R;
        case SDL_SCANCODE_H: return Key::H;
        case SDL_SCANCODE_L: return Key::L;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        default: return std::nullopt;
    }
}

}  // namespace

void WindowInput::key(SDL_Scancode code, bool down) {
    driving_ = true;
    if (down) held_.insert(code);
    else held_.erase(code);
}

void WindowInput::pointer(World& world, float x, float y, bool down, float windowWidth, float windowHeight) {
    // The immediate-mode buttons are drawn over the retained UI: they take the press first.
    if (GuiPass* gui = world.findSystem<GuiPass>(); gui && down) {
        const GuiFrame& frame = gui->lastFrame();
        const Vec2 p = render::ReferenceScreen::fit(windowWidth, windowHeight, frame.width, frame.height)
                           .toReference({x, y});
        const auto order = frame.drawOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if ((*it)->kind == GuiKind::Button && (*it)->rect.contains(p.x, p.y)) {
                gui->pressGuiButton((*it)->text.empty() ? (*it)->texture.name : (*it)->text);
                return;
            }
    }
    const Vec2 p = render::ReferenceScreen::fit(windowWidth, windowHeight).toReference({x, y});
    if (!down && !press_.isDown()) return;
    if (pointerHook_) pointerHook_(down, p);
    if (down)
        press_.down(world, p);
    else
        press_.up(world, p);
}

void WindowInput::apply(World& world) {
    // A watched script drives its own keys until the viewer touches the keyboard.
    if (!driving_) return;
    Input& in = world.input();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) in.setKey(static_cast<Key>(k), false);
    for (SDL_Scancode code : held_)
        if (auto k = engineKey(code)) in.setKey(*k, true);
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return held_.count(a) || held_.count(b); };
    in.setAxis("Vertical", (held(SDL_SCANCODE_W, SDL_SCANCODE_UP) ? 1.0f : 0.0f) -
                               (held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN) ? 1.0f : 0.0f));
    in.setAxis("Horizontal", (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) -
                                 (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT) ? 1.0f : 0.0f));
    const float target = (held_.count(SDL_SCANCODE_E) ? 1.0f : 0.0f) - (held_.count(SDL_SCANCODE_Q) ? 1.0f : 0.0f);
    tilt_ += std::clamp(target - tilt_, -0.08f, 0.08f);
    in.setAxis("Tilt", tilt_);
}

}  // namespace pw::runner
