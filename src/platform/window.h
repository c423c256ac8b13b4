#pragma once
// The desktop window: SDL events become pointer and keyboard input, frames are drawn with the batched
// renderer. The window stays hidden until a frame has something to show, so no empty window flashes up
// while the game starts; a hidden or minimised window draws nothing. The window takes the atlas's pictures
// only once it runs: until then another thread may still be filling the atlas.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/draw.h"
#include "engine/geometry.h"
#include "platform/atlas.h"
#include "platform/renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {
class World;
}

namespace platform {

class Window {
  public:
    // Opens the video layer and gives the refresh rate of the display that a new window opens on. Throws
    // with one clear line when there is no display. The constructor opens it too.
    static int OpenVideo();
    // Throws with one clear line when there is no display.
    Window(const std::string& title, int width, int height, std::shared_ptr<Atlas> atlas,
           const std::string& iconFile);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Runs frames until the world or the user quits; frames > 0 stops after that many frames. With
    // `stepped`, the world's latest frame was stepped elsewhere and not yet shown: the first frame shows it
    // without stepping again.
    void Run(engine::World& world, long frames, const std::function<void()>& eachFrame, bool stepped = false);
    engine::Vec2 Size() const;
    std::string Clipboard() const;
    int RefreshRate() const;
    std::function<void(engine::Vec2)> onResize;

  private:
    bool Pump(engine::World& world);
    // False while the window is hidden or minimised; shows it the first time a frame has something to draw.
    bool Showing(const engine::DrawList& list);
    engine::Vec2 ToLayout(engine::World& world, int x, int y) const;
    // Puts what the last frame drew on the screen; `whole`: all of the window, as after it was uncovered.
    void Present(bool whole);
    struct Screen;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::shared_ptr<Atlas> atlas_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Screen> screen_;
    engine::DrawList list_;
    bool shown_ = false;
    bool exposed_ = false;         // uncovered since the last present: show the kept frame again
    std::uint64_t createdAt_ = 0;  // SDL ticks
};

}  // namespace platform
