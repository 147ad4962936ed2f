// What the kit asks of X11 itself: the window's class, the pointer's position, and X errors that
// end the run.
#include "XWindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

void setXWindowClass(SDL_Window* window, const std::string& name) {
    const auto [display, xWindow] = xWindowOf(window);
    if (!display)
        return;
    std::vector<char> both(name.begin(), name.end());
    both.push_back('\0');
    XClassHint hint {both.data(), both.data()};
    XSetClassHint(display, xWindow, &hint);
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
    Display* display = xWindowOf(window).first;
    SDL_DestroyWindow(window);
    if (display)
        XSync(display, False);
}

void XErrorTrap::install() {
    sState.store(kNone);
    if (x11Running())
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
