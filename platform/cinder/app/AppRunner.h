// The kit's launch internals: the window, the main loop and the dispatch of window events.
#pragma once

#include <functional>

#include "AppBasic.h"

union SDL_Event;
struct SDL_Window;

namespace cinder::app {

struct AppRunner {
    // Opens the window, calls setup, runs the main loop until a quit request and closes the
    // window again (display mode restored) on every way out, exceptions included; calls the
    // shut-down hook when the loop ended normally. Does not delete the application.
    static void run(AppBasic& app);

    // Hands one window-system event to the application: native handlers, then registered
    // handlers, then the hooks.
    static void dispatch(AppBasic& app, const SDL_Event& event);

    static std::function<void(AppBasic&)>& frameObserver();
    static AppBasic::LaunchHandler& launchHandler();

    // The application's kit fields, for the window session.
    static void setWindow(App& app, SDL_Window* window, void* context) {
        app.mNativeWindow = window;
        app.mGlContext = context;
    }
    static void setWindowSize(App& app, int width, int height) {
        app.mWindowWidth = width;
        app.mWindowHeight = height;
    }
    static const AppBasic::Settings& settings(const AppBasic& app) { return app.mSettings; }
    static void sendResize(AppBasic& app);
};

} // namespace cinder::app
