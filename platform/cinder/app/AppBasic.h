// The kit's basic application: settings record, launch and the full-screen main loop.
#pragma once

#include <functional>
#include <string>

#include "App.h"

namespace cinder::app {

class AppBasic : public App {
  public:
    class Settings {
      public:
        void setWindowSize(int width, int height) {
            mWindowWidth = width;
            mWindowHeight = height;
        }
        void setFullScreenSize(int width, int height) {
            mFullScreenWidth = width;
            mFullScreenHeight = height;
        }
        void setFrameRate(float frameRate) { mFrameRate = frameRate; }
        void setTitle(const std::string& title) { mTitle = title; }
        void setFullScreen(bool fullScreen) { mFullScreen = fullScreen; }
        void setShouldQuit(bool shouldQuit) { mShouldQuit = shouldQuit; }

        int getWindowWidth() const { return mWindowWidth; }
        int getWindowHeight() const { return mWindowHeight; }
        int getFullScreenWidth() const { return mFullScreenWidth; }
        int getFullScreenHeight() const { return mFullScreenHeight; }
        float getFrameRate() const { return mFrameRate; }
        const std::string& getTitle() const { return mTitle; }
        bool isFullScreen() const { return mFullScreen; }
        bool getShouldQuit() const { return mShouldQuit; }

      private:
        int mWindowWidth = 640, mWindowHeight = 480;
        int mFullScreenWidth = 0, mFullScreenHeight = 0;
        float mFrameRate = 60.0f;
        std::string mTitle;
        bool mFullScreen = false;
        bool mShouldQuit = false;
    };

    AppBasic() = default;

    virtual void prepareSettings(Settings*) {}
    virtual void touchesBegan(TouchEvent) {}
    virtual void touchesMoved(TouchEvent) {}
    virtual void touchesEnded(TouchEvent) {}

    const Settings& getSettings() const { return mSettings; }
    // The rate the main loop keeps (see App::setFrameRate).
    float getFrameRate() const { return mSettings.getFrameRate(); }

    // Launch: takes over the application and the renderer, runs the whole demo and returns when
    // it has ended (display mode restored, window destroyed, application deleted). The launch
    // title in lower case names the window's class, by which desktops group the program's
    // windows. When the window system fails under the loop, the launch ends the same way and then
    // throws cinder::Exception naming the failure. The clean-up ends the process by the signal
    // that ended the run, if one did (SIGINT, SIGTERM, SIGHUP, SIGQUIT), with its default action:
    // the caller sees the status that signal gives.
    static void prepareLaunch();
    static void executeLaunch(AppBasic* app, RendererRef renderer, const char* title);
    static void cleanupLaunch();

    // Test hook: called after each draw, before the buffers are swapped (pixels can be read back).
    // An empty observer removes it.
    static void setFrameObserver(std::function<void(AppBasic&)> observer);
    // Test hook: when set, the launch hands the application to it in place of opening the window
    // and running the loop; the application is deleted afterwards all the same.
    using LaunchHandler = std::function<void(AppBasic& app, const RendererRef& renderer, const std::string& title)>;
    static void setLaunchHandler(LaunchHandler handler);

  protected:
    friend struct AppRunner;
    Settings mSettings;
};

} // namespace cinder::app
