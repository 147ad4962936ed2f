// Mouse, resize and file-drop events as the application's hooks see them.
#pragma once

#include <string>
#include <vector>

#include "../Vector.h"

namespace cinder::app {

// A mouse event holds two sets of flags: the initiator names the button that caused the event, and
// the modifiers hold every button and key that is down.
class MouseEvent {
  public:
    // Buttons and keys held, in one set of flags; the key flags have KeyEvent's values.
    enum { LEFT_DOWN = 0x0001, RIGHT_DOWN = 0x0002, MIDDLE_DOWN = 0x0004 };
    // Because these values equal KeyEvent's, the output of translateKeyModifiers can be OR'd
    // straight into a mouse event's modifiers.
    enum { SHIFT_DOWN = 0x0008, ALT_DOWN = 0x0010, CTRL_DOWN = 0x0020, META_DOWN = 0x0040 };
    MouseEvent() = default;
    MouseEvent(int initiator, int x, int y, unsigned int modifiers, float wheelIncrement)
        : mInitiator(initiator), mX(x), mY(y), mModifiers(modifiers), mWheelIncrement(wheelIncrement) {}
    int getX() const { return mX; }
    int getY() const { return mY; }
    Vec2i getPos() const { return {mX, mY}; }
    // isLeft, isRight and isMiddle test the initiator, while the *Down tests read the held flags.
    // META_DOWN has no test of its own and is read through getModifiers.
    bool isLeft() const { return mInitiator & LEFT_DOWN; }
    bool isRight() const { return mInitiator & RIGHT_DOWN; }
    bool isMiddle() const { return mInitiator & MIDDLE_DOWN; }
    bool isLeftDown() const { return mModifiers & LEFT_DOWN; }
    bool isRightDown() const { return mModifiers & RIGHT_DOWN; }
    bool isMiddleDown() const { return mModifiers & MIDDLE_DOWN; }
    bool isShiftDown() const { return mModifiers & SHIFT_DOWN; }
    bool isAltDown() const { return mModifiers & ALT_DOWN; }
    bool isControlDown() const { return mModifiers & CTRL_DOWN; }
    unsigned int getModifiers() const { return mModifiers; }
    float getWheelIncrement() const { return mWheelIncrement; }

  private:
    int mInitiator = 0;
    int mX = 0, mY = 0;
    unsigned int mModifiers = 0;
    float mWheelIncrement = 0.0f;
};

// A resize event carries only the new size; getWidth and getHeight return its x and y.
class ResizeEvent {
  public:
    explicit ResizeEvent(Vec2i size) : mSize(size) {}
    int getWidth() const { return mSize.x; }
    int getHeight() const { return mSize.y; }
    Vec2i getSize() const { return mSize; }

  private:
    Vec2i mSize;
};

class FileDropEvent {
  public:
    // The list is taken by value and moved in, so a caller handing over a temporary list causes no
    // copy; the files keep their given order.
    explicit FileDropEvent(std::vector<std::string> files) : mFiles(std::move(files)) {}
    const std::vector<std::string>& getFiles() const { return mFiles; }

  private:
    std::vector<std::string> mFiles;
};

class TouchEvent {};

} // namespace cinder::app
