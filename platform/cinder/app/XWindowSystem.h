// What the kit asks of X11 itself, where SDL has no call for it: the pointer's real position, a
// window that another client destroyed, and X errors that end the run instead of the process.
#pragma once

#include <string>

struct SDL_Window;

namespace cinder::app {

// Destroys the window and waits for the X server's answers, so that an error it raises (another
// client destroyed the window first) reaches XErrorTrap rather than the handler SDL puts back when
// the video system quits. Returns also when another client destroyed the X window first, however
// SDL's idea of it stands.
void destroyWindowAndSync(SDL_Window* window);

// SDL's X11 back end gives a button press the position of the last crossing or motion event it
// read, not the press's own. A window that moves under a still pointer (a window manager maps it
// inside its frame, then makes it full screen) gets neither, and the next click would land where
// the pointer was over the window before it moved. Asks the server where the pointer is and hands
// SDL a motion event to there, as if the pointer had moved: the user's pointer stays where it is.
// Call it once the window shows, after any change of mode made then, and whenever it moves; a
// change of size alone leaves the pointer where it was over the window. Does nothing unless the
// window is an X11 one (Wayland's pointer-enter carries the position), or when the pointer is off
// the window.
void syncPointerPosition(SDL_Window* window);

// SDL's own X error handler answers an error by sending display-mode requests from inside the
// error callback; when the error was raised inside another Xlib call (Mesa's XSync after the window
// was destroyed by another client) that deadlocks on Xlib's lock, and Xlib's default handler
// behind it would end the process with the display left switched. This handler only records the
// first error: the loop then ends and the kit shuts down as on any other way out.
//
// SDL also puts back, when its video system quits, the handler it found when it started, and only
// then closes its connections. Errors still unread on them (SDL's wake-up message sent to a window
// that another client had destroyed) would reach Xlib's default handler, which prints and exits:
// installed before SDL starts, this is the handler SDL finds and puts back.
struct XErrorTrap {
    // Takes over X errors, whatever video driver runs (only Xlib connections consult the handler),
    // and forgets any earlier error. Called before the video system starts, so that the handler
    // SDL finds and puts back is this one, and again after, in place of SDL's own.
    static void install();
    static bool raised();
    // The first error in one line ("X error BadWindow (invalid Window parameter) in request
    // X_GetGeometry"); empty when none. Asks the display: call it while the video system runs.
    static std::string describe();
};

} // namespace cinder::app
