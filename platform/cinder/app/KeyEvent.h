// A key press or release as the application's hooks see it.
#pragma once

#include <cstdint>

namespace cinder::app {

class KeyEvent {
  public:
    enum { SHIFT_DOWN = 0x0008, ALT_DOWN = 0x0010, CTRL_DOWN = 0x0020, META_DOWN = 0x0040 };
    enum { KEY_UNKNOWN = 0, KEY_RETURN = 13, KEY_ESCAPE = 27, KEY_SPACE = 32 };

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
