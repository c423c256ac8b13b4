/*
 * Looks up the GLX partial copy through SDL and pairs it with the X11 display and window it works
 * on. When a check fails the result is empty, and its null function tells the caller to present
 * normally.
 */
#include "platform/sub_buffer_copy.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <string>

namespace platform {

SubBufferCopy FindSubBufferCopy(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") return {};
    SDL_SysWMinfo wm;
    // SDL reads this version to learn which struct layout the caller was built with, so it must be
    // filled in before the query.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return {};
    using Extensions = const char* (*)(void* display, int screen);
    auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const char* list = extensions ? extensions(wm.info.x11.display, 0) : nullptr;
    // A name that GetProcAddress resolves need not be there: the extension list says so.
    if (!list || !std::strstr(list, "GLX_MESA_copy_sub_buffer")) return {};
    auto copy = reinterpret_cast<SubBufferCopy::CopyFunction>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!copy) return {};
    return {wm.info.x11.display, wm.info.x11.window, copy};
}

}  // namespace platform
