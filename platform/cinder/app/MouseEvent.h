// Mouse, resize and file-drop events as the application's hooks see them.
#pragma once

#include <string>
#include <vector>

#include "../Vector.h"

namespace cinder::app {

class MouseEvent {
  public:
    enum { LEFT_DOWN = 0x0001, RIGHT_DOWN = 0x0002, MIDDLE_DOWN = 0x0004 };
    MouseEvent() = default;
    MouseEvent(int initiator, int x, int y, unsigned int modifiers, float wheelIncrement)
        : mInitiator(initiator), mX(x), mY(y), mModifiers(modifiers), mWheelIncrement(wheelIncrement) {}
    int getX() const { return mX; }
    int getY() const { return mY; }
    Vec2i getPos() const { return {mX, mY}; }
    bool isLeft() const { return mInitiator & LEFT_DOWN; }
    bool isRight() const { return mInitiator & RIGHT_DOWN; }
    bool isMiddle() const { return mInitiator & MIDDLE_DOWN; }
    unsigned int getModifiers() const { return mModifiers; }
    float getWheelIncrement() const { return mWheelIncrement; }

  private:
    int mInitiator = 0;
    int mX = 0, mY = 0;
    unsigned int mModifiers = 0;
    float mWheelIncrement = 0.0f;
};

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
    explicit FileDropEvent(std::vector<std::string> files) : mFiles(std::move(files)) {}
    const std::vector<std::string>& getFiles() const { return mFiles; }

  private:
    std::vector<std::string> mFiles;
};

class TouchEvent {};

} // namespace cinder::app
