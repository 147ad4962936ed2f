// The kit's launch internals: the window, the main loop and the dispatch of window events.
#pragma once

#include <functional>
#include <string>

#include "AppBasic.h"

union SDL_Event;
struct SDL_WindowEvent;
struct SDL_Window;

namespace cinder::app {

// The window system's video part for one launch. It is given back only after the application
// is deleted, so that members released by the application's destructor may still call it.
class VideoScope {
  public:
    VideoScope() = default;
    ~VideoScope();
    VideoScope(const VideoScope&) = delete;
    VideoScope& operator=(const VideoScope&) = delete;
    // Throws cinder::Exception when no display can be opened.
    void open();

  private:
    bool mOpen = false;
};

struct AppRunner {
    // Opens the window, calls setup, runs the main loop until a quit request and closes the
    // window again (display mode restored) on every way out, exceptions included; calls the
    // shut-down hook when the loop ended normally. Does not delete the application. Throws
    // cinder::Exception after that shut-down when the window system reported an error.
    static void run(AppBasic& app, VideoScope& video);

    // Hands one window-system event to the application: native handlers, then registered
    // handlers, then the hooks.
    static void dispatch(AppBasic& app, const SDL_Event& event);

    static std::function<void(AppBasic&)>& frameObserver();
    static AppBasic::LaunchHandler& launchHandler();
    // The signal that ended the last run (0: none), for the launch's clean-up.
    static int& launchSignal();

    // The application's kit fields, for the window session.
    static void setWindow(App& app, SDL_Window* window, void* context) {
        app.mNativeWindow = window;
        app.mGlContext = context;
    }
    static void setSession(App& app, WindowSession* session) { app.mSession = session; }
    static void setWindowSize(App& app, int width, int height) {
        app.mWindowWidth = width;
        app.mWindowHeight = height;
    }
    static const AppBasic::Settings& settings(const AppBasic& app) { return app.mSettings; }
    static void sendResize(AppBasic& app);

  private:
    static void windowChanged(AppBasic& app, const SDL_WindowEvent& event);
};

} // namespace cinder::app
