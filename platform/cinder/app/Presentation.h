// How the application's full-screen picture reaches the window: straight into it where the display
// switched to the picture's size, otherwise drawn off screen and shown scaled to fit, centred, with
// black bars.
#pragma once

#include <optional>
#include <vector>

#include "../gl/Texture.h"
#include "PictureFit.h"

union SDL_Event;
struct SDL_Window;

namespace cinder::app {

class Presentation {
  public:
    // Shows every full-screen picture scaled, as where the display lacks its mode, even where a
    // mode switch would do: for measuring one path against the other.
    static void forceScaled(bool forced);
    static bool isScaledForced();

    Presentation() = default;
    ~Presentation() { stop(); }
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // With the window's context current. The application draws pictureWidth x pictureHeight;
    // `modeSwitched` says the display really took that mode for the window; `samples` is the
    // window's own sample count, which an off-screen picture copies.
    void start(SDL_Window* window, int pictureWidth, int pictureHeight, bool modeSwitched, int samples);
    // Frees the off-screen picture (context still current) and hands drawing back to the window.
    void stop();
    // The display turned the mode down after all (it only shows when the window maps): from the
    // next frame on the picture is shown scaled.
    void takeModeAsRefused() { mModeSwitched = false; }

    // Before the draw hook: looks at the window's drawable size and full-screen state and binds
    // the window or the off-screen picture for drawing.
    void beginFrame();
    // After the draw hook, for a look at the frame: the finished picture is bound for reading (and
    // stands in for the window), so the look reads pictureWidth x pictureHeight pixels. Without a
    // look, show() takes the picture straight from the samples.
    void finishFrame();
    // Before the swap: the picture scaled into the window, the rest black.
    void show();

    bool isScaled() const { return mScaled; }
    PictureRect rect() const { return mRect; }

    // The sample count an off-screen picture gets: the first of `counts` (best first) that the
    // driver's frame buffers offer. For a window made without samples, with its context current.
    static int samplesFor(const std::vector<int>& counts);

    // The presentation of the running window, if any.
    static Presentation* current();
    // Mouse coordinates of an event, from the window's to the picture's, in place. False when the
    // event must go nowhere: a press or a wheel turn over the bars.
    static bool toPicture(SDL_Event& event);
    // A pointer position in window coordinates, in the picture's (outside it when off the picture).
    static PicturePoint pointerToPicture(int x, int y);
    // The size the application draws at: the picture's while one is presented, otherwise the
    // window's drawable size.
    static void drawingArea(SDL_Window* window, int& width, int& height);

  private:
    void createTargets();
    void deleteTargets();
    void drawPicture(int x, int y, int width, int height);
    void resolve();
    void report() const;
    // A point in window coordinates, in the picture's: pictureAt and pictureTowards (PictureFit.h)
    // on the drawable pixel under it.
    std::optional<PicturePoint> onPicture(int x, int y) const;
    PicturePoint towardsPicture(int x, int y) const;

    SDL_Window* mWindow = nullptr;
    int mWidth = 0, mHeight = 0;
    bool mModeSwitched = false;
    int mSamples = 0;
    bool mStarted = false;
    bool mScaled = false;
    // A multisampled window cannot take a blit: the picture is drawn into it instead.
    bool mWindowMultisampled = false;
    // The driver resolves samples and scales in one blit.
    bool mScaledResolve = false;
    // The picture's texture holds this frame.
    bool mResolved = false;
    int mDrawableWidth = 0, mDrawableHeight = 0;
    // Drawable pixels per window coordinate (above 1 on high-density outputs).
    double mPointScaleX = 1.0, mPointScaleY = 1.0;
    PictureRect mRect;
    // What the application draws into; with samples, resolved into mResolvedFramebuffer before it
    // is shown. Either way the finished picture is mPicture.
    GLuint mDrawFramebuffer = 0, mResolvedFramebuffer = 0;
    GLuint mColorBuffer = 0, mDepthBuffer = 0;
    gl::Texture mPicture;
};

} // namespace cinder::app
