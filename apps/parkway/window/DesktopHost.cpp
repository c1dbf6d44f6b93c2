#include "window/DesktopHost.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "Printable.h"
#include "Runner.h"
#include "platform/app/AppServices.h"
#include "platform/core/World.h"
#include "window/SoundMixer.h"
#include "window/Window.h"
#include "window/WindowInput.h"

namespace pw::runner {
namespace {

std::unique_ptr<Window> openWindow(int width, int height, bool visible) {
    try {
        return std::make_unique<Window>(width, height, visible);
    } catch (const std::exception& e) {
        std::cerr << "parkway: " << e.what() << "\n";
        return nullptr;
    }
}

}  // namespace

int DesktopHost::play(Runner& runner, const Script& script, bool keepPlaying) {
    std::unique_ptr<Window> window = openWindow(1280, 720, true);
    if (!window) return kScriptError;
    SoundMixer sound;
    if (!sound.open()) std::cerr << "parkway: no sound device; the game plays on silent\n";
    // A recording holds the mouse's presses as the runner's own `pointer` commands.
    window->input().onPointer([&runner](bool down, Vec2 point) { runner.recordPointer(down, point); });
    window->input().onBackground([&runner](bool background) { runner.recordBackground(background); });
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    auto last = Clock::now();
    runner.onHostFrame([&, keepPlaying](World& world) {
        const auto now = Clock::now();
        const float spent = std::chrono::duration<float>(now - last).count();
        last = now;
        window->draw(world, spent);
        window->present();
        sound.update(world);
        // The world runs at its fixed frame time; the window keeps that pace in real time.
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(runner.frameSeconds()));
        if (next > Clock::now())
            std::this_thread::sleep_until(next);
        else
            next = Clock::now();
        if (!window->pumpEvents(world)) return false;
        // A watched script plays on past a quit, as it does headless; the game itself ends.
        return !keepPlaying || !world.app().quitRequested();
    });
    runner.setKeepPlaying(keepPlaying);
    return runner.run(script);
}

int DesktopHost::shot(Runner& runner, const Script& script, const std::filesystem::path& out, int width, int height,
                      bool debugPanel) {
    // Pictures need no display: SDL's offscreen driver renders through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<Window> window = openWindow(width, height, false);
    if (!window) return kScriptError;
    const int status = runner.run(script);
    if (status == kScriptError || !runner.world()) return status;
    window->setDebugPanelOpen(debugPanel);
    // Dear ImGui sizes a new window in its first frames; the picture is the third.
    for (int i = 0; i < (debugPanel ? 3 : 1); ++i) window->draw(*runner.world(), runner.frameSeconds());
    if (auto problem = window->writePng(out)) {
        std::cerr << "parkway shot: could not write the picture: " << printable(*problem) << "\n";
        return kScriptError;
    }
    return status;
}

}  // namespace pw::runner
