// The application object run by the kit on a virtual display of 640 x 480, as the launcher would
// run it after choosing 640x480: its window, its title, and Escape (Alt held) ending the run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "Resolutions.h"
#include "VorlaneApp.h"
#include "watched_app.h"

using cinder::app::AppBasic;

namespace {

TEST(VorlaneAppDisplay, FullScreenWindowTitledPeaceAndQuiteEndsOnAltEscape) {
    gWindowWidth = 640;
    gWindowHeight = 480;
    int frames = 0, framesAtKey = 0;
    Uint32 flags = 0;
    std::string title;
    int width = 0, height = 0;
    AppBasic::setFrameObserver([&](AppBasic& app) {
        ++frames;
        if (frames == 3) {
            flags = SDL_GetWindowFlags(app.getNativeWindow());
            title = SDL_GetWindowTitle(app.getNativeWindow());
            width = app.getWindowWidth();
            height = app.getWindowHeight();
            SDL_Event e {};
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            e.key.keysym.mod = KMOD_LALT;
            SDL_PushEvent(&e);
            framesAtKey = frames;
        }
        if (frames == 600)
            app.quit(); // only if the key was lost
    });
    bool destroyed = false;
    AppBasic::executeLaunch(new WatchedApp(&destroyed), std::make_shared<cinder::app::RendererGl>(), "Sunmaze");
    AppBasic::setFrameObserver({});
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(title, "peace and quite");
    EXPECT_TRUE(flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The key is handled in the next pass; that pass may still draw one frame if it is due.
    EXPECT_GE(frames, framesAtKey);
    EXPECT_LE(frames, framesAtKey + 1);
}

} // namespace
