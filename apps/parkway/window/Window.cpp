/*
 * The constructor brings up SDL video, the GL context, ImGui and then the painters, each needing
 * the ones before it, and the destructor takes them down in reverse. A frame is pumpEvents(),
 * draw() and present(), in that order. Events go to ImGui first and then to WindowInput, which
 * hands them to the world once the queue is empty. Pictures are read from the back buffer, so
 * readPixels() and writePng() belong between draw() and present(). Sizes come in two units: width_
 * and height_ are window units, as mouse positions are, while drawing and reading use the
 * drawable's pixels.
 */
#include "window/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/core/World.h"
#include "platform/render/DebugPanel.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiFont.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/GuiPass.h"
#include "window/WindowInput.h"
#include "OutputFile.h"

namespace pw::runner {
namespace {
// A variable set to an empty string counts as not set.
bool isSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL falls back to its offscreen driver when no display answers, and a window nobody can see
// would play on until killed: a visible window needs a real one.
constexpr const char* kNoDisplay = "no display to open a window on";
constexpr const char* kNoDisplayHint = " (parkway shot draws pictures without one)";
}  // namespace

// The display checks apply only to a visible window whose driver was not chosen through
// SDL_VIDEODRIVER; a hidden window may run on any driver SDL finds.
Window::Window(int width, int height, bool visible) : width_(width), height_(height) {
    const bool driverChosen = isSet("SDL_VIDEODRIVER");
    if (visible && !driverChosen && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        throw std::runtime_error(std::string(kNoDisplay) + ": DISPLAY is not set" + kNoDisplayHint);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    // SDL may return null here, which a std::string must not be built from.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (visible && !driverChosen && (driver == "offscreen" || driver == "dummy")) {
        // A throwing constructor never reaches the destructor, so video is shut down by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const char* display = std::getenv("DISPLAY");
        throw std::runtime_error(std::string(kNoDisplay) + ": " +
                                 (display && *display ? "DISPLAY " + std::string(display) + " does not answer"
                                                      : std::string("WAYLAND_DISPLAY does not answer")) +
                                 kNoDisplayHint);
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN);
    window_ = SDL_CreateWindow("Parkway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
    }
    // A visible window waits for the display's refresh on each swap; a hidden one runs as fast as
    // it can. The call acts on the current context, which creating it has just made current.
    SDL_GL_SetSwapInterval(visible ? 1 : 0);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    // The font belongs to ImGui's atlas, so the pointer is good only as long as the ImGui context.
    font_ = render::addUiFonts(*io.Fonts);
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330");
    scene_ = std::make_unique<render::SceneRenderer>();
    ui_ = std::make_unique<render::UiPainter>(font_);
    debugPanel_ = std::make_unique<render::DebugPanel>();
    input_ = std::make_unique<WindowInput>();
}

Window::~Window() {
    // Left to the member's own destruction, the renderer would go after this body has run, when
    // the GL context is already deleted.
    scene_.reset();
    // The backends keep their state in the ImGui context, so they shut down before it.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    // Only the video part is released; audio is started and stopped separately by SoundMixer.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A close request does not end the loop: the remaining events are still read and the world still
// gets its input for this frame.
bool Window::pumpEvents(World& world) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        // ImGui's claim on mouse or keys counts only while the panel is open.
        const bool imguiWantsMouse = debugPanelOpen_ && ImGui::GetIO().WantCaptureMouse;
        const bool imguiWantsKeys = debugPanelOpen_ && ImGui::GetIO().WantCaptureKeyboard;
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                // This event comes for any change of size, by the user or by the program.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    width_ = e.window.data1;
                    height_ = e.window.data2;
                }
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) input_->background(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) input_->background(false);
                break;
            case SDL_KEYDOWN:
                // A held key repeats, and only its first press toggles the panel, so it does not
                // flicker.
                if (e.key.keysym.scancode == SDL_SCANCODE_F1 && !e.key.repeat) debugPanelOpen_ = !debugPanelOpen_;
                else if (!imguiWantsKeys) input_->key(e.key.keysym.scancode, true);
                break;
            // Lifts pass even when ImGui wants the keys, so a key pressed before it took them does
            // not stay held. A lift without a press is dropped in WindowInput::apply().
            case SDL_KEYUP: input_->key(e.key.keysym.scancode, false); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // An edge may wait in the queue past a resize, so the size it was made in travels
                // with it.
                if (e.button.button == SDL_BUTTON_LEFT && !imguiWantsMouse)
                    input_->pointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                    e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(width_),
                                    static_cast<float>(height_));
                break;
            default: break;
        }
    }
    // Runs even when no event came, since edges left from earlier frames and the easing tilt still
    // have to move on.
    input_->apply(world);
    return open;
}

void Window::draw(World& world, float frameSeconds) {
    int w = width_, h = height_;
    // On a high-density display the drawable has more pixels than the window has units, for
    // example 2560 across for a window 1280 wide.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const render::SceneView view = render::viewOf(world);
    scene_->draw(world, view, w, h);
    if (debugPanelOpen_ && debugPanel_->wireframes())
        scene_->drawLines(render::DebugPanel::colliderLines(world), view, w, h);
    // Both backends must start their frame before ImGui does, as they supply its display size and
    // input.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // This list lies behind every ImGui window, so the debug panel covers the game's UI.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ui_->paint(world, list, size.x, size.y);
    // Painted after the retained UI and so on top of it, matching WindowInput, which offers a
    // press to these buttons first.
    if (GuiPass* gui = world.findSystem<GuiPass>()) ui_->paintGui(gui->lastFrame(), list, size.x, size.y);
    if (debugPanelOpen_) debugPanel_->draw(world, frameSeconds);
    ImGui::Render();
    glViewport(0, 0, w, h);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// After the swap the back buffer's contents are undefined, so the frame can no longer be read.
void Window::present() { SDL_GL_SwapWindow(window_); }

std::vector<unsigned char> Window::readPixels() const {
    int w = width_, h = height_;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    std::vector<unsigned char> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Rows follow each other without padding, which the stride below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL counts rows from the bottom.
    std::vector<unsigned char> out(rows.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    // With three rows, output rows 0, 1 and 2 come from 2, 1 and 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(h - 1 - y)), stride,
                    out.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(y)));
    // Blending can leave any alpha in the buffer, which would make parts of the picture
    // see-through; every fourth byte, from index 3, is set opaque.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

std::optional<std::string> Window::writePng(const std::filesystem::path& file) const {
    int w = width_, h = height_;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const std::vector<unsigned char> pixels = readPixels();
    // Encoded in memory, then written whole beside the target and renamed: a reader never sees
    // half a picture, and a full disk is an error, not a cut file.
    std::string png;
    // The encoder may hand over its output in several pieces, so each is added to the end.
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // The size asked for above must be the one readPixels() used, since the encoder reads w * 4
    // bytes for each of h rows.
    if (!stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4)) return "cannot encode the picture";
    return output::writeWholeFile(file, png);
}

}  // namespace pw::runner
