// A demo built without its font resource ends during set-up with the resource error's text.
#include <string>

#include "draw_display_fixture.h"

namespace {

TEST_F(DemoRun, MissingFontEndsSetUpWithTheResourceError) {
    std::string error = "no error";
    try {
        run(640, 480, [](VorlaneApp& app, int) { app.quit(); });
    } catch (const cinder::app::ResourceLoadExc& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "Failed to load resource: #128 type: TTF");
    EXPECT_EQ(frames, 0) << "a frame was shown";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window was not closed after the failure";
}

} // namespace
