// Turns the window system's key presses into the kit's key events.
#pragma once

#include "KeyEvent.h"

namespace cinder::app {

// The kit's code for an SDL key code (SDL_Keycode); KEY_UNKNOWN for keys without one.
int translateKeyCode(int sdlKey);
// The kit's modifier flags for SDL's modifier state (SDL_Keymod).
unsigned int translateKeyModifiers(unsigned int sdlMod);
// The character a key types under a US layout, or 0 when it types none.
char translateKeyChar(int sdlKey, unsigned int sdlMod);
KeyEvent translateKeyEvent(int sdlKey, unsigned int sdlMod);

} // namespace cinder::app
