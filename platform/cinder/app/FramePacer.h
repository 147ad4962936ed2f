// When the main loop's next frame is due, and how long it may wait for it.
#pragma once

#include <algorithm>

namespace cinder::app {

class FramePacer {
  public:
    explicit FramePacer(double periodSeconds) : mPeriod(periodSeconds) {}

    // The first pass always draws; afterwards a frame is due once the elapsed time reaches the
    // next frame time.
    bool isDue(double now) const { return mFirst || now >= mNextFrame; }

    // The next frame is one period after the start of this one, not after the previous frame
    // time: a late frame pushes the schedule back instead of making frames pile up.
    void startFrame(double now) {
        mFirst = false;
        mNextFrame = now + mPeriod;
    }

    // Time the loop may sleep before the frame is due. Never longer than one period, so that a
    // clock that jumps backwards (or a test clock that stands still) cannot stall the loop.
    double waitSeconds(double now) const {
        if (mFirst)
            return 0.0;
        return std::clamp(mNextFrame - now, 0.0, mPeriod);
    }

    double nextFrameTime() const { return mNextFrame; }
    double period() const { return mPeriod; }

  private:
    double mPeriod;
    double mNextFrame = 0.0;
    bool mFirst = true;
};

} // namespace cinder::app
