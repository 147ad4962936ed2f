// The application object: construction, the settings hook, Escape, and the process-wide values.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Resolutions.h"
#include "VorlaneApp.h"
#include "app/AppRunner.h"
#include "watched_app.h"

using cinder::app::AppBasic;
using cinder::app::KeyEvent;

namespace {

// Fixture for the tests that touch the launcher size or the launch handler. It saves gWindowWidth
// and gWindowHeight before each test and puts them back after, so a size set in one test never
// reaches the next.
class VorlaneAppTest : public testing::Test {
  protected:
    void SetUp() override {
        savedWidth = gWindowWidth;
        savedHeight = gWindowHeight;
    }
    void TearDown() override {
        gWindowWidth = savedWidth;
        gWindowHeight = savedHeight;
        // The empty handler matters because the launch test's handler captures locals by
        // reference. A later executeLaunch must not call into a lambda whose captures died with
        // that test.
        AppBasic::setLaunchHandler({});
    }
    int savedWidth = 0, savedHeight = 0;
};

// Uses no fixture since it changes no process-wide value. It checks that static initialisation
// gives exactly 60 empty text lines, index 0 and a null gFbo.
TEST(VorlaneAppStatics, TextTableFrameBufferAndIndexStartEmpty) {
    ASSERT_EQ(std::size(gTextLines), 60u);
    for (const std::string& line : gTextLines)
        EXPECT_TRUE(line.empty());
    EXPECT_EQ(gTextIndex, 0);
    EXPECT_FALSE(gFbo) << "static initialisation makes no frame buffer";
}

// A quaternion with a zero vector part and w = 1 is the identity rotation. The constructor also
// opens no window and makes no frame buffer, so these checks need no display.
TEST_F(VorlaneAppTest, ConstructionLeavesEverythingEmptyAndTheRotationIdentity) {
    VorlaneApp app;
    EXPECT_EQ(app.mSceneRotation.v, cinder::Vec3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(app.mSceneRotation.w, 1.0f);
    EXPECT_FALSE(app.mPcmBuffer);
    EXPECT_FALSE(app.mTrack);
    EXPECT_FALSE(app.mFft);
    EXPECT_FALSE(app.mFont);
    EXPECT_TRUE(app.mIntervals.empty());
    EXPECT_TRUE(app.mHistory.empty());
    EXPECT_FALSE(app.isQuitRequested());
    EXPECT_EQ(app.getNativeWindow(), nullptr) << "the constructor opens no window";
    EXPECT_FALSE(gFbo) << "nor does it make a frame buffer";
}

// PrintTo makes gtest show a case as, say, 1920x1080 rather than the struct's raw bytes.
struct SizeCase {
    int width, height;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};

class PrepareSettings : public VorlaneAppTest, public testing::WithParamInterface<SizeCase> {};

// The settings start with another title and 30 frames per second, so each expected value shows
// that the hook itself wrote it. The windowed size is read before the hook runs, so the test can
// prove it is unchanged afterwards.
TEST_P(PrepareSettings, AsksForFullScreenAtTheLauncherSizeSixtyFramesAndItsTitle) {
    VorlaneApp app;
    // The size is read when the hook runs, not when the object is made.
    gWindowWidth = GetParam().width;
    gWindowHeight = GetParam().height;
    AppBasic::Settings settings;
    settings.setTitle("Sunmaze");
    settings.setFrameRate(30.0f);
    const int windowedW = settings.getWindowWidth(), windowedH = settings.getWindowHeight();
    app.prepareSettings(&settings);
    EXPECT_EQ(settings.getFullScreenWidth(), GetParam().width);
    EXPECT_EQ(settings.getFullScreenHeight(), GetParam().height);
    EXPECT_EQ(settings.getFrameRate(), 60.0f);
    EXPECT_EQ(settings.getTitle(), "peace and quite");
    EXPECT_TRUE(settings.isFullScreen());
    EXPECT_FALSE(settings.getShouldQuit());
    EXPECT_EQ(settings.getWindowWidth(), windowedW) << "the windowed size is left alone";
    EXPECT_EQ(settings.getWindowHeight(), windowedH);
}

INSTANTIATE_TEST_SUITE_P(LauncherSizes, PrepareSettings,
                         testing::Values(SizeCase {1920, 1080}, SizeCase {320, 200}, SizeCase {1366, 768},
                                         SizeCase {2560, 1600}));

// executeLaunch takes ownership of the object made with new. The handler sees it still alive, with
// its settings already prepared, and the title is the hook's rather than the passed "Sunmaze". The
// object is destroyed before executeLaunch returns.
TEST_F(VorlaneAppTest, LaunchReplacesTheLaunchTitleAndDeletesTheObject) {
    gWindowWidth = 1366;
    gWindowHeight = 768;
    std::string title;
    std::string launchTitle;
    int fullW = 0, fullH = 0;
    // Starts as true, so the check below also fails if the handler never ran.
    bool destroyedDuringLaunch = true;
    bool destroyed = false;
    AppBasic::setLaunchHandler([&](AppBasic& app, const cinder::app::RendererRef&, const std::string& passed) {
        title = app.getSettings().getTitle();
        launchTitle = passed;
        fullW = app.getSettings().getFullScreenWidth();
        fullH = app.getSettings().getFullScreenHeight();
        destroyedDuringLaunch = destroyed;
    });
    auto renderer = std::make_shared<cinder::app::RendererGl>();
    AppBasic::executeLaunch(new WatchedApp(&destroyed), renderer, "Sunmaze");
    EXPECT_EQ(launchTitle, "Sunmaze");
    EXPECT_EQ(title, "peace and quite");
    EXPECT_EQ(fullW, 1366);
    EXPECT_EQ(fullH, 768);
    EXPECT_FALSE(destroyedDuringLaunch);
    EXPECT_TRUE(destroyed);
    // A count of 1 means only this local still holds the renderer; the destroyed object kept no
    // copy.
    EXPECT_EQ(renderer.use_count(), 1) << "the object released the renderer";
}

struct KeyCase {
    const char* name;
    // Named in test listings by its name alone (the default prints raw bytes).
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
    int code;
    char chr;
    unsigned int modifiers;
    bool quits;
};

class KeyDown : public VorlaneAppTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyDown, OnlyTheEscapeCodeQuitsWhateverTheModifiers) {
    const KeyCase& c = GetParam();
    VorlaneApp app;
    // The char passes through unsigned char, so a value above 127 is not sign-extended into a huge
    // char32_t.
    app.keyDown(KeyEvent(c.code, char32_t(static_cast<unsigned char>(c.chr)), c.chr, c.modifiers, 0));
    EXPECT_EQ(app.isQuitRequested(), c.quits);
}

// All four modifier bits together, to show that no combination of them stops the quit.
constexpr unsigned int kAllModifiers =
    KeyEvent::SHIFT_DOWN | KeyEvent::ALT_DOWN | KeyEvent::CTRL_DOWN | KeyEvent::META_DOWN;
// The name generator uses each case's name as the test name. Names must therefore be unique and
// made only of letters, digits and underscores, which is why they are written like alt_escape.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDown,
    testing::Values(KeyCase {"escape", 27, 27, 0, true}, KeyCase {"shift_escape", 27, 27, KeyEvent::SHIFT_DOWN, true},
                    KeyCase {"alt_escape", 27, 27, KeyEvent::ALT_DOWN, true},
                    KeyCase {"ctrl_escape", 27, 27, KeyEvent::CTRL_DOWN, true},
                    KeyCase {"meta_escape", 27, 27, KeyEvent::META_DOWN, true},
                    KeyCase {"every_modifier_escape", 27, 27, kAllModifiers, true},
                    // Only the code counts: not the character, not the native code.
                    KeyCase {"escape_code_odd_char", 27, 'x', 0, true},
                    KeyCase {"escape_char_other_code", 'q', 27, 0, false}, KeyCase {"q", 'q', 'q', 0, false},
                    KeyCase {"return", 13, 13, 0, false}, KeyCase {"space", 32, ' ', 0, false},
                    KeyCase {"alt_f4", KeyEvent::KEY_F1 + 3, 0, KeyEvent::ALT_DOWN, false},
                    KeyCase {"f2_is_27_above_256", KeyEvent::KEY_F1 + 1, 0, 0, false},
                    KeyCase {"unknown", KeyEvent::KEY_UNKNOWN, 0, 0, false}, KeyCase {"negative", -27, 0, 0, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// After three presses the request is still set: a repeated Escape never toggles it back off.
TEST_F(VorlaneAppTest, RepeatedEscapeRepeatsTheRequestOnly) {
    VorlaneApp app;
    const KeyEvent escape(KeyEvent::KEY_ESCAPE, 27, 27, 0, SDLK_ESCAPE);
    app.keyDown(escape);
    app.keyDown(escape);
    app.keyDown(escape);
    EXPECT_TRUE(app.isQuitRequested());
}

// Escape taken by a registered handler (the panel's, in the demo) never reaches keyDown.
TEST_F(VorlaneAppTest, EscapeTakenByAHandlerDoesNotQuit) {
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    event.key.keysym.mod = KMOD_LALT;
    // The same Alt+Escape event goes through AppRunner once with a handler that returns true and
    // once with one that returns false. keyDown sees it only when the handler declines, so
    // quitting matches !handlerTakes. The checks inside show that SDLK_ESCAPE arrives as code 27
    // and KMOD_LALT as the alt flag.
    for (bool handlerTakes : {true, false}) {
        VorlaneApp app;
        int offered = 0;
        app.registerKeyDown([&](KeyEvent e) {
            ++offered;
            EXPECT_EQ(e.getCode(), 27);
            EXPECT_TRUE(e.isAltDown());
            return handlerTakes;
        });
        cinder::app::AppRunner::dispatch(app, event);
        EXPECT_EQ(offered, 1);
        EXPECT_EQ(app.isQuitRequested(), !handlerTakes) << "handler takes: " << handlerTakes;
    }
}

} // namespace
