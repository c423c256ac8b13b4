#pragma once
// The display server's copy of a part of a window's back buffer to the screen, when the graphics driver
// offers one: the back buffer is then never swapped, so it keeps the last frame, and a frame is drawn only
// where it changed and copied to the screen only there.

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

struct SubBufferCopy {
    using CopyFunction = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    void* display = nullptr;
    unsigned long drawable = 0;
    CopyFunction copy = nullptr;  // null: the driver has no such copy
};

// The copy for a window drawn by an OpenGL renderer on X11, or none.
SubBufferCopy FindSubBufferCopy(SDL_Window* window, SDL_Renderer* renderer);

}  // namespace platform
