// A key press or release as the application's hooks see it.
#pragma once

#include <cstdint>

namespace cinder::app {

class KeyEvent {
  public:
    enum { SHIFT_DOWN = 0x0008, ALT_DOWN = 0x0010, CTRL_DOWN = 0x0020, META_DOWN = 0x0040 };

    // The kit's key codes: printable keys carry their unshifted ASCII code (letters lower case),
    // the others the classic numbering above 255. Codes not listed here arrive as KEY_UNKNOWN.
    enum {
        KEY_UNKNOWN = 0,
        KEY_BACKSPACE = 8,
        KEY_TAB = 9,
        KEY_CLEAR = 12,
        KEY_RETURN = 13,
        KEY_PAUSE = 19,
        KEY_ESCAPE = 27,
        KEY_SPACE = 32,
        KEY_DELETE = 127,
        KEY_KP0 = 256, // KEY_KP0 + n for the digit n
        KEY_KP_PERIOD = 266,
        KEY_KP_DIVIDE = 267,
        KEY_KP_MULTIPLY = 268,
        KEY_KP_MINUS = 269,
        KEY_KP_PLUS = 270,
        KEY_KP_ENTER = 271,
        KEY_KP_EQUALS = 272,
        KEY_UP = 273,
        KEY_DOWN = 274,
        KEY_RIGHT = 275,
        KEY_LEFT = 276,
        KEY_INSERT = 277,
        KEY_HOME = 278,
        KEY_END = 279,
        KEY_PAGEUP = 280,
        KEY_PAGEDOWN = 281,
        KEY_F1 = 282, // KEY_F1 + n - 1 for F1 to F15
        KEY_F15 = 296,
        KEY_NUMLOCK = 300,
        KEY_CAPSLOCK = 301,
        KEY_SCROLLOCK = 302,
        KEY_RSHIFT = 303,
        KEY_LSHIFT = 304,
        KEY_RCTRL = 305,
        KEY_LCTRL = 306,
        KEY_RALT = 307,
        KEY_LALT = 308,
        KEY_RMETA = 309,
        KEY_LMETA = 310,
        KEY_LSUPER = 311,
        KEY_RSUPER = 312,
        KEY_MODE = 313,
        KEY_HELP = 315,
        KEY_PRINT = 316,
        KEY_SYSREQ = 317,
        KEY_MENU = 319,
        KEY_POWER = 320,
        KEY_UNDO = 322,
    };

    KeyEvent() = default;
    KeyEvent(int code, char32_t charUtf32, char chr, unsigned int modifiers, unsigned int nativeKeyCode)
        : mCode(code), mCharUtf32(charUtf32), mChar(chr), mModifiers(modifiers), mNativeKeyCode(nativeKeyCode) {}

    int getCode() const { return mCode; }
    char getChar() const { return mChar; }
    char32_t getCharUtf32() const { return mCharUtf32; }
    unsigned int getModifiers() const { return mModifiers; }
    bool isShiftDown() const { return mModifiers & SHIFT_DOWN; }
    bool isAltDown() const { return mModifiers & ALT_DOWN; }
    bool isControlDown() const { return mModifiers & CTRL_DOWN; }
    bool isMetaDown() const { return mModifiers & META_DOWN; }
    // The platform's key code (an SDL key code here).
    unsigned int getNativeKeyCode() const { return mNativeKeyCode; }

  private:
    int mCode = KEY_UNKNOWN;
    char32_t mCharUtf32 = 0;
    char mChar = 0;
    unsigned int mModifiers = 0;
    unsigned int mNativeKeyCode = 0;
};

} // namespace cinder::app
