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
    pending_.push_back({Edge::Key, down, code, {}, 0, 0});
}

void WindowInput::background(bool background) {
    pending_.push_back({Edge::Background, background, SDL_SCANCODE_UNKNOWN, {}, 0, 0});
}

void WindowInput::pointer(float x, float y, bool down, float windowWidth, float windowHeight) {
    pending_.push_back({Edge::Pointer, down, SDL_SCANCODE_UNKNOWN, {x, y}, windowWidth, windowHeight});
}

void WindowInput::deliverPointer(World& world, const Edge& e) {
    buttonDown_ = e.down;
    if (!e.down) {
        // The lift goes where its press went: a GUI button is done at the press, the retained
        // UI hears the lift even when the press landed on nothing (so a recording pairs them).
        if (guiPress_) {
            guiPress_ = false;
            return;
        }
        if (!pressTold_) return;
        pressTold_ = false;
        const Vec2 p = render::ReferenceScreen::fit(e.windowWidth, e.windowHeight).toReference(e.at);
        if (pointerHook_) pointerHook_(false, p);
        press_.up(world, p);
        return;
    }
    // The immediate-mode buttons are drawn over the retained UI: they take the press first.
    if (GuiPass* gui = world.findSystem<GuiPass>()) {
        const GuiFrame& frame = gui->lastFrame();
        const Vec2 p =
            render::ReferenceScreen::fit(e.windowWidth, e.windowHeight, frame.width, frame.height).toReference(e.at);
        const auto order = frame.drawOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if ((*it)->kind == GuiKind::Button && (*it)->rect.contains(p.x, p.y)) {
                gui->pressGuiButton((*it)->text.empty() ? (*it)->texture.name : (*it)->text);
                guiPress_ = true;
                return;
            }
    }
    const Vec2 p = render::ReferenceScreen::fit(e.windowWidth, e.windowHeight).toReference(e.at);
    pressTold_ = true;
    if (pointerHook_) pointerHook_(true, p);
    press_.down(world, p);
}

void WindowInput::apply(World& world) {
    // Each key and the button change at most once before a frame; an edge that would undo
    // one already taken waits for the next frame, and everything after it waits too.
    std::set<SDL_Scancode> changed;
    bool pointerChanged = false;
    while (!pending_.empty()) {
        const Edge e = pending_.front();
        if (e.kind == Edge::Background) {
            // Between frames, in order with the presses around it, as a script's `background`.
            if (world.inBackground() != e.down) {
                if (backgroundHook_) backgroundHook_(e.down);
                world.setBackground(e.down);
            }
        } else if (e.kind == Edge::Key) {
            if (held_.count(e.code) == (e.down ? 1u : 0u)) {  // a key repeat, or nothing new
                pending_.pop_front();
                continue;
            }
            if (!changed.insert(e.code).second) break;
            driving_ = true;
            if (e.down)
                held_.insert(e.code);
            else
                held_.erase(e.code);
        } else {
            if (e.down == buttonDown_) {
                pending_.pop_front();
                continue;
            }
            if (pointerChanged) break;
            pointerChanged = true;
            deliverPointer(world, e);
        }
        pending_.pop_front();
    }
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
