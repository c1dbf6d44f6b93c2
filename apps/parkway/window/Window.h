#pragma once
// One SDL2 window with an OpenGL 3.3 core context and Dear ImGui on it; draws a world (3D
// scene, retained UI, the GUI record, the debug panel) and turns the window's events into the
// world's input. Offscreen (SDL's offscreen driver with EGL) it renders with no display.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct ImFont;

namespace pw {
class World;
}
namespace pw::render {
class SceneRenderer;
class UiPainter;
class DebugPanel;
}  // namespace pw::render

namespace pw::runner {

class WindowInput;

class Window {
public:
    // Throws std::runtime_error naming what failed (no video driver, no GL 3.3 context).
    Window(int width, int height, bool visible);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds this frame's events to the world's input; false once the window was closed.
    bool pumpEvents(World& world);
    void draw(World& world, float frameSeconds);
    void present();
    // The last drawn frame, top row first, RGBA.
    std::vector<unsigned char> readPixels() const;
    // Writes the last drawn frame as a PNG file; the error when it could not.
    std::optional<std::string> writePng(const std::filesystem::path& file) const;
    void setDebugPanelOpen(bool open) { debugPanelOpen_ = open; }
    WindowInput& input() { return *input_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_, height_;
    bool debugPanelOpen_ = false;
    ImFont* font_ = nullptr;
    std::unique_ptr<render::SceneRenderer> scene_;
    std::unique_ptr<render::UiPainter> ui_;
    std::unique_ptr<render::DebugPanel> debugPanel_;
    std::unique_ptr<WindowInput> input_;
};

}  // namespace pw::runner
