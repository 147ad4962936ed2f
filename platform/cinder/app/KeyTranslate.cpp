// Turns the window system's key presses into the kit's key events.
#include "KeyTranslate.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <cstring>

namespace cinder::app {

namespace {

// One row of the lookup below: an SDL key code and the kit code translateKeyCode returns for it.
// SDLK_MENU and SDLK_APPLICATION both map to KEY_MENU, so the table is only read from SDL to kit.
struct KeyPair {
    int sdl;
    int kit;
};

// SDL key codes of the keys that do not type a character of their own.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_CLEAR, KeyEvent::KEY_CLEAR},
    {SDLK_PAUSE, KeyEvent::KEY_PAUSE},
    {SDLK_KP_0, KeyEvent::KEY_KP0 + 0},
    {SDLK_KP_1, KeyEvent::KEY_KP0 + 1},
    {SDLK_KP_2, KeyEvent::KEY_KP0 + 2},
    {SDLK_KP_3, KeyEvent::KEY_KP0 + 3},
    {SDLK_KP_4, KeyEvent::KEY_KP0 + 4},
    {SDLK_KP_5, KeyEvent::KEY_KP0 + 5},
    {SDLK_KP_6, KeyEvent::KEY_KP0 + 6},
    {SDLK_KP_7, KeyEvent::KEY_KP0 + 7},
    {SDLK_KP_8, KeyEvent::KEY_KP0 + 8},
    {SDLK_KP_9, KeyEvent::KEY_KP0 + 9},
    {SDLK_KP_PERIOD, KeyEvent::KEY_KP_PERIOD},
    {SDLK_KP_DIVIDE, KeyEvent::KEY_KP_DIVIDE},
    {SDLK_KP_MULTIPLY, KeyEvent::KEY_KP_MULTIPLY},
    {SDLK_KP_MINUS, KeyEvent::KEY_KP_MINUS},
    {SDLK_KP_PLUS, KeyEvent::KEY_KP_PLUS},
    {SDLK_KP_ENTER, KeyEvent::KEY_KP_ENTER},
    {SDLK_KP_EQUALS, KeyEvent::KEY_KP_EQUALS},
    {SDLK_UP, KeyEvent::KEY_UP},
    {SDLK_DOWN, KeyEvent::KEY_DOWN},
    {SDLK_RIGHT, KeyEvent::KEY_RIGHT},
    {SDLK_LEFT, KeyEvent::KEY_LEFT},
    {SDLK_INSERT, KeyEvent::KEY_INSERT},
    {SDLK_HOME, KeyEvent::KEY_HOME},
    {SDLK_END, KeyEvent::KEY_END},
    {SDLK_PAGEUP, KeyEvent::KEY_PAGEUP},
    {SDLK_PAGEDOWN, KeyEvent::KEY_PAGEDOWN},
    {SDLK_F1, KeyEvent::KEY_F1 + 0},
    {SDLK_F2, KeyEvent::KEY_F1 + 1},
    {SDLK_F3, KeyEvent::KEY_F1 + 2},
    {SDLK_F4, KeyEvent::KEY_F1 + 3},
    {SDLK_F5, KeyEvent::KEY_F1 + 4},
    {SDLK_F6, KeyEvent::KEY_F1 + 5},
    {SDLK_F7, KeyEvent::KEY_F1 + 6},
    {SDLK_F8, KeyEvent::KEY_F1 + 7},
    {SDLK_F9, KeyEvent::KEY_F1 + 8},
    {SDLK_F10, KeyEvent::KEY_F1 + 9},
    {SDLK_F11, KeyEvent::KEY_F1 + 10},
    {SDLK_F12, KeyEvent::KEY_F1 + 11},
    {SDLK_F13, KeyEvent::KEY_F1 + 12},
    {SDLK_F14, KeyEvent::KEY_F1 + 13},
    {SDLK_F15, KeyEvent::KEY_F15},
    {SDLK_NUMLOCKCLEAR, KeyEvent::KEY_NUMLOCK},
    {SDLK_CAPSLOCK, KeyEvent::KEY_CAPSLOCK},
    {SDLK_SCROLLLOCK, KeyEvent::KEY_SCROLLOCK},
    {SDLK_RSHIFT, KeyEvent::KEY_RSHIFT},
    {SDLK_LSHIFT, KeyEvent::KEY_LSHIFT},
    {SDLK_RCTRL, KeyEvent::KEY_RCTRL},
    {SDLK_LCTRL, KeyEvent::KEY_LCTRL},
    {SDLK_RALT, KeyEvent::KEY_RALT},
    {SDLK_LALT, KeyEvent::KEY_LALT},
    {SDLK_LGUI, KeyEvent::KEY_LSUPER},
    {SDLK_RGUI, KeyEvent::KEY_RSUPER},
    {SDLK_MODE, KeyEvent::KEY_MODE},
    {SDLK_HELP, KeyEvent::KEY_HELP},
    {SDLK_PRINTSCREEN, KeyEvent::KEY_PRINT},
    {SDLK_SYSREQ, KeyEvent::KEY_SYSREQ},
    {SDLK_MENU, KeyEvent::KEY_MENU},
    {SDLK_APPLICATION, KeyEvent::KEY_MENU},
    {SDLK_POWER, KeyEvent::KEY_POWER},
    {SDLK_UNDO, KeyEvent::KEY_UNDO},
};

// SDL gives printable keys and the classic control keys their ASCII code already.
bool isAsciiKey(int sdlKey) {
    // Codes in this set pass through translateKeyCode unchanged. For example 'a' (97) stays 97
    // whether or not Shift is held, because SDL's key code does not change with Shift. Any other
    // code goes to the table search.
    return (sdlKey >= 32 && sdlKey <= 126) || sdlKey == SDLK_BACKSPACE || sdlKey == SDLK_TAB || sdlKey == SDLK_RETURN ||
           sdlKey == SDLK_ESCAPE || sdlKey == SDLK_DELETE;
}

// kPlain and kShifted pair up by position: '2' sits at index 1 of kPlain and gives '@' at index 1
// of kShifted. A character not in kPlain, such as space or backspace, comes back unchanged.
char shiftedSymbol(char c) {
    static const char kPlain[] = "1234567890-=[]\\;',./`";
    static const char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";
    const char* at = std::strchr(kPlain, c);
    return at ? kShifted[at - kPlain] : c;
}

} // namespace

// The ASCII test runs first, then a linear search of kNamedKeys where the first match wins. A code
// found in neither gives KEY_UNKNOWN.
int translateKeyCode(int sdlKey) {
    if (isAsciiKey(sdlKey))
        return sdlKey;
    for (const KeyPair& pair : kNamedKeys)
        if (pair.sdl == sdlKey)
            return pair.kit;
    return KeyEvent::KEY_UNKNOWN;
}

// SDL's KMOD_SHIFT, KMOD_ALT, KMOD_CTRL and KMOD_GUI each cover both the left and right key, so
// either side sets the flag. Lock states such as Caps Lock are dropped here.
unsigned int translateKeyModifiers(unsigned int sdlMod) {
    unsigned int flags = 0;
    if (sdlMod & KMOD_SHIFT)
        flags |= KeyEvent::SHIFT_DOWN;
    if (sdlMod & KMOD_ALT)
        flags |= KeyEvent::ALT_DOWN;
    if (sdlMod & KMOD_CTRL)
        flags |= KeyEvent::CTRL_DOWN;
    if (sdlMod & KMOD_GUI)
        flags |= KeyEvent::META_DOWN;
    return flags;
}

char translateKeyChar(int sdlKey, unsigned int sdlMod) {
    const bool shift = sdlMod & KMOD_SHIFT;
    if (sdlKey >= 'a' && sdlKey <= 'z') {
        // Shift and Caps Lock cancel each other out: 'a' with only one of them gives 'A', and with
        // both gives 'a'.
        const bool upper = shift != bool(sdlMod & KMOD_CAPS);
        return char(upper ? sdlKey - 'a' + 'A' : sdlKey);
    }
    // Shift changes digits and punctuation through shiftedSymbol, so Shift with '1' gives '!'.
    // Caps Lock has no effect on these keys.
    if (isAsciiKey(sdlKey))
        return shift ? shiftedSymbol(char(sdlKey)) : char(sdlKey);
    // Keypad digits type their digit whatever the modifiers: SDLK_KP_1 + 4 gives '5'. SDLK_KP_0 is
    // matched separately in the switch below.
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9)
        return char('1' + (sdlKey - SDLK_KP_1));
    switch (sdlKey) {
    case SDLK_KP_0: return '0';
    case SDLK_KP_PERIOD: return '.';
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PLUS: return '+';
    // Keypad Enter types the same carriage return (13) that KEY_RETURN carries as its code.
    case SDLK_KP_ENTER: return '\r';
    case SDLK_KP_EQUALS: return '=';
    default: return 0;
    }
}

KeyEvent translateKeyEvent(int sdlKey, unsigned int sdlMod) {
    const char chr = translateKeyChar(sdlKey, sdlMod);
    // The character is widened through unsigned char so that a byte above 127 cannot sign-extend
    // into the UTF-32 value. The native code keeps SDL's raw key code.
    return KeyEvent(translateKeyCode(sdlKey), char32_t(static_cast<unsigned char>(chr)), chr,
                    translateKeyModifiers(sdlMod), static_cast<unsigned int>(sdlKey));
}

} // namespace cinder::app
