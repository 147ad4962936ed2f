// The X window behind an SDL window, for the display tests that look at it or act on it as
// another client would. Include it after GoogleTest: Xlib's macros (None, Bool) clash with its names.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

struct XWindowRef {
    Display* display = nullptr;
    Window window = 0;
};

// Empty when the window is not an X11 one.
inline XWindowRef xWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}
