// What the kit asks of X11 itself: the pointer's position, a window that another client destroyed,
// and X errors that end the run.
#include "XWindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

namespace cinder::app {

namespace {

bool x11Running() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// The X connection and window behind an SDL window; null when it is not an X11 one.
std::pair<Display*, Window> xWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!x11Running() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {nullptr, 0};
    return {info.info.x11.display, info.info.x11.window};
}

// The first error, written once by the handler on whichever thread made the failing call.
enum : int { kNone, kRecording, kRecorded };
std::atomic<int> sState {kNone};
XErrorEvent sFirst;

// Xlib calls made from here could deadlock on the lock the failing call holds, so no Xlib.
extern "C" int recordXError(Display*, XErrorEvent* error) {
    int expected = kNone;
    if (sState.compare_exchange_strong(expected, kRecording)) {
        sFirst = *error;
        sState.store(kRecorded);
    }
    return 0;
}

// "X_GetGeometry" for core requests, "GLX.11" or the database's name for extension requests.
std::string requestName(Display* display, int major, int minor) {
    std::string key = std::to_string(major);
    if (major >= 128) {
        key = std::to_string(major) + "." + std::to_string(minor);
        int count = 0;
        if (char** names = XListExtensions(display, &count)) {
            for (int i = 0; i < count; ++i) {
                int opcode = 0, event = 0, error = 0;
                if (XQueryExtension(display, names[i], &opcode, &event, &error) && opcode == major) {
                    key = std::string(names[i]) + "." + std::to_string(minor);
                    break;
                }
            }
            XFreeExtensionList(names);
        }
    }
    char name[256] = "";
    XGetErrorDatabaseText(display, "XRequest", key.c_str(), key.c_str(), name, sizeof name);
    return name;
}

} // namespace

// Mesa's software renderer sizes the window's buffers from XGetGeometry without looking at its
// status. On a window that another client has destroyed the request fails, and the renderer took
// whatever its stack held for the size: gigabytes of buffers, seconds spent clearing them, now and
// then a crash, before the kit could see the error and end the run. Here a failed request answers
// a size of zero, which the renderer handles; a successful one is Xlib's own answer.
extern "C" __attribute__((visibility("default"))) Status XGetGeometry(Display* display, Drawable drawable, Window* root,
                                                                      int* x, int* y, unsigned int* width,
                                                                      unsigned int* height, unsigned int* border,
                                                                      unsigned int* depth) {
    using Real =
        Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*, unsigned int*, unsigned int*, unsigned int*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XGetGeometry"));
    *root = 0;
    *x = *y = 0;
    *width = *height = *border = *depth = 0;
    return real(display, drawable, root, x, y, width, height, border, depth);
}

void syncPointerPosition(SDL_Window* window) {
    const auto [display, xWindow] = xWindowOf(window);
    if (!display)
        return;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    // False when the pointer is on another screen.
    if (!XQueryPointer(display, xWindow, &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    int knownX = 0, knownY = 0;
    SDL_GetMouseState(&knownX, &knownY);
    if (SDL_GetMouseFocus() == window && knownX == x && knownY == y)
        return;
    // SDL reads a sent MotionNotify as the server's own; SDL_WarpMouseInWindow would instead move
    // the real pointer, back to where this query found it if the user moved it meanwhile.
    XEvent motion {};
    motion.xmotion.type = MotionNotify;
    motion.xmotion.display = display;
    motion.xmotion.window = xWindow;
    motion.xmotion.root = root;
    motion.xmotion.subwindow = None;
    motion.xmotion.time = CurrentTime;
    motion.xmotion.x = x;
    motion.xmotion.y = y;
    motion.xmotion.x_root = rootX;
    motion.xmotion.y_root = rootY;
    motion.xmotion.state = buttons;
    motion.xmotion.is_hint = NotifyNormal;
    motion.xmotion.same_screen = True;
    XSendEvent(display, xWindow, False, PointerMotionMask, &motion);
    XFlush(display);
}

void destroyWindowAndSync(SDL_Window* window) {
    const auto [display, xWindow] = xWindowOf(window);
    XWindowAttributes attributes;
    if (display && !XGetWindowAttributes(display, xWindow, &attributes)) {
        // Another client destroyed the window. SDL's hide step may still take it for shown (it
        // reads the state of a gone window as "not hidden"), withdraw it and wait for an
        // UnmapNotify that the server will never send. This one stands in for it; when SDL does
        // not wait, it is dropped with the connection's other events for a window SDL no longer has.
        XEvent unmap {};
        unmap.xunmap.type = UnmapNotify;
        unmap.xunmap.display = display;
        unmap.xunmap.event = xWindow;
        unmap.xunmap.window = xWindow;
        XPutBackEvent(display, &unmap);
    }
    SDL_DestroyWindow(window);
    if (display)
        XSync(display, False);
}

void XErrorTrap::install() {
    sState.store(kNone);
    XSetErrorHandler(recordXError);
}

bool XErrorTrap::raised() { return sState.load() != kNone; }

std::string XErrorTrap::describe() {
    if (sState.load() != kRecorded)
        return raised() ? "X error" : "";
    char text[256] = "";
    XGetErrorText(sFirst.display, sFirst.error_code, text, sizeof text);
    return std::string("X error ") + text + " in request " +
           requestName(sFirst.display, sFirst.request_code, sFirst.minor_code);
}

} // namespace cinder::app
