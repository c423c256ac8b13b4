/*
 * Drives the game's frames on an SDL window. Run loops: Pump turns queued events into world input,
 * the world steps and fills the draw list, Showing decides whether the window is visible, and the
 * renderer draws, after which Present puts the result on the screen. Present either swaps buffers
 * or, where the driver offers it, copies just the changed boxes. Pump and Run share exposed_,
 * which forces a whole copy after the window was uncovered.
 */
#include "platform/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/input.h"
#include "engine/world.h"
#include "platform/sub_buffer_copy.h"

namespace platform {

// Wraps the driver's partial copy, so the header can do with a forward declaration.
struct Window::Screen {
    SubBufferCopy subBuffer;
};

int Window::OpenVideo() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    // With no display server to reach, the video layer falls back to drawing nowhere: the game would run
    // with no window and say nothing. Only a driver asked for by name may do that.
    if (const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER"))
        throw std::runtime_error("cannot open a window: no display server answers");
    // A centred window opens on the first display.
    SDL_DisplayMode mode;
    // A display may report a rate of 0 when it does not know it; 60 then stands in, which also
    // keeps Run from dividing by zero in RefreshRate's like case.
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

Window::Window(const std::string& title, int width, int height, std::shared_ptr<Atlas> atlas,
               const std::string& iconFile)
    : atlas_(std::move(atlas)) {
    OpenVideo();
    // SDL reads this hint when a texture is created, so it has to be set before the textures are
    // made. "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a usable graphics driver the game still runs, drawn by the processor.
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    // A missing or unreadable icon is not an error; the window just keeps the default one. SDL
    // copies the picture, so the surface can be freed right away.
    if (SDL_Surface* icon = IMG_Load(iconFile.c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    createdAt_ = SDL_GetTicks64();
    screen_ = std::make_unique<Screen>(Screen{FindSubBufferCopy(window_, sdl_)});
    SDL_StartTextInput();
}

Window::~Window() {
    // The renderer was built on sdl_, so it has to go first. Left to the member's own destruction
    // it would outlive the SDL renderer it uses.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
}

engine::Vec2 Window::Size() const {
    int w = 0, h = 0;
    // This is the size in pixels, which on a high-density display is larger than the window size
    // that mouse events use.
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    // Asks for the display the window is on now, which need not be the first one that OpenVideo
    // looks at.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

std::string Window::Clipboard() const {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL hands over memory that the caller must release with SDL_free; the text has been copied
    // by now.
    SDL_free(text);
    return out;
}

engine::Vec2 Window::ToLayout(engine::World& world, int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    engine::Vec2 out = Size();
    // Scales window units to output pixels: with a window 1280 wide and an output of 2560, sx is 2
    // and a click at x 100 becomes 200. The max keeps a window of size 0 from dividing by zero.
    float sx = out.x / std::max(1, ww), sy = out.y / std::max(1, wh);
    return Renderer::ToLayout({x * sx, y * sy}, world.ScreenSize(), out);
}

bool Window::Pump(engine::World& world) {
    SDL_Event e;
    auto& input = world.Input();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.PointerDown(ToLayout(world, e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.PointerUp(ToLayout(world, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                input.PointerMove(ToLayout(world, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                // One wheel notch scrolls by 40, and a touchpad's fraction in proportion: 0.5
                // gives 20. The pointer's place comes from the mouse state, in window units like
                // the other events.
                input.Scroll(ToLayout(world, x, y), {e.wheel.preciseX * 40, e.wheel.preciseY * 40});
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) input.PointerLeft();
                // Passes the pixel size rather than the event's own numbers, which are in window
                // units.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && onResize) onResize(Size());
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // SDL sends these when the contents of render targets, or of textures in general,
                // have been lost; the renderer must not go on relying on them.
                if (renderer_) renderer_->Invalidate();
                break;
            case SDL_TEXTINPUT:
                // Typed characters arrive here as UTF-8, already composed by the keyboard layout;
                // the key branch below handles just editing keys and paste.
                input.TextInput(e.text.text);
                break;
            case SDL_KEYDOWN: {
                auto key = e.key.keysym.sym;
                bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
                if (key == SDLK_BACKSPACE) input.Key(engine::kKeyBackspace);
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER) input.Key(engine::kKeyReturn);
                if (key == SDLK_DELETE) input.Key(engine::kKeyDelete);
                if (key == SDLK_LEFT) input.Key(engine::kKeyLeft);
                if (key == SDLK_RIGHT) input.Key(engine::kKeyRight);
                if (key == SDLK_HOME) input.Key(engine::kKeyHome);
                if (key == SDLK_END) input.Key(engine::kKeyEnd);
                if (ctrl && key == SDLK_v) input.Key(engine::kKeyPaste);
                break;
            }
            default:
                break;
        }
    }
    return true;
}

bool Window::Showing(const engine::DrawList& list) {
    // An empty list keeps the window hidden for the first 1000 ms: at 400 ms this returns false,
    // at 1000 ms the window is shown anyway.
    if (!shown_) {
        // A first scene that draws nothing for a while still gets its window.
        if (list.indices.empty() && SDL_GetTicks64() - createdAt_ < 1000) return false;
        SDL_ShowWindow(window_);
        shown_ = true;
    }
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void Window::Present(bool whole) {
    const auto& copy = screen_->subBuffer;
    if (!copy.copy) {
        renderer_->Show();
        SDL_RenderPresent(sdl_);
        return;
    }
    // SDL queues its draw calls. The copy bypasses SDL, so without this flush it could copy a back
    // buffer that lacks the latest drawing.
    SDL_RenderFlush(sdl_);
    const engine::Vec2 size = Size();
    const int height = static_cast<int>(size.y);
    // The back buffer's rows count from the bottom.
    auto up = [&](const PixelBox& b) {
        // Boxes count rows from the top. With a height of 720, a box from y0 100 to y1 150 is
        // copied from row 570, 50 rows high.
        copy.copy(copy.display, copy.drawable, b.x0, height - b.y1, b.x1 - b.x0, b.y1 - b.y0);
    };
    if (whole) {
        up({0, 0, static_cast<int>(size.x), height});
        return;
    }
    for (const auto& box : renderer_->Drawn().Boxes()) up(box);
}

void Window::Run(engine::World& world, long frames, const std::function<void()>& eachFrame, bool stepped) {
    using Clock = std::chrono::steady_clock;
    if (!renderer_) {
        renderer_ = std::make_unique<Renderer>(sdl_, atlas_);
        if (screen_->subBuffer.copy) renderer_->DrawIntoOutput();
    }
    auto last = Clock::now();
    long drawn = 0;
    const auto frameTime = std::chrono::duration<double>(1.0 / RefreshRate());
    while (!world.QuitRequested()) {
        if (!Pump(world)) break;
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // The cap turns a long stall into a small step: after 2 seconds without a frame the world
        // moves on by 0.1. The exchange clears stepped, so the second pass steps normally.
        if (!std::exchange(stepped, false)) world.Step(std::min(dt, 0.1));
        if (eachFrame) eachFrame();
        // A window not yet shown is hidden too, but it must still be drawn into the list, or
        // Showing would not learn that there is something to show. Hence the test of shown_.
        const bool away =
            shown_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
        list_.Clear();
        if (!away) world.Draw(list_);
        if (Showing(list_)) {
            // A frame that looks as the last one did is neither drawn nor presented, unless the window was
            // uncovered meanwhile.
            const bool exposed = std::exchange(exposed_, false);
            if (exposed) renderer_->Exposed();
            // Render stands first so that it runs even when the window was uncovered. exposed_ is
            // cleared just inside this branch, so an uncovering noted while Showing is false is
            // kept for later.
            if (renderer_->Render(list_, world.ScreenSize(), Size()) || exposed) Present(exposed);
        }
        // The world steps at the display's rate whether or not a frame was presented (a present that
        // waits for the screen has used up the frame already): the loop sleeps for what is left of it.
        const auto left = frameTime - (Clock::now() - now);
        // At 60 Hz a frame has about 16.7 ms; if 5 are used, the loop sleeps for about 11.7. A
        // remainder of 1 ms or less is not slept.
        if (left > std::chrono::milliseconds(1)) std::this_thread::sleep_for(left);
        // Passes of the loop are counted, presented or not. With frames at 0 the count is not used
        // and the loop has no limit.
        if (frames > 0 && ++drawn >= frames) break;
    }
}

}  // namespace platform
