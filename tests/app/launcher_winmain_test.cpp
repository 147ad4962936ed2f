// WinMain with the launcher played without a window and the kit's launch replaced by a recorder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DialogDriver.h"
#include "Resolutions.h"
#include "VorlaneApp.h"
#include "app/AppBasic.h"
#include "app/Renderer.h"
#include "windows.h"

namespace {

// Control identifier of the resolution list, passed to every clickListLine call below; the row
// numbers in the cases are indexes into that list.
constexpr int kList = 1000;

// Record of what the replaced launch was handed, filled by the handler that SetUp installs; count
// shows whether WinMain reached the launch at all, and how often.
struct Launch {
    int count = 0;
    std::string title;
    bool vorlaneApp = false;
    bool glRenderer = false;
    int width = 0, height = 0;         // process-wide size when the launch ran
    int fullWidth = 0, fullHeight = 0; // the settings hook's full-screen size
};

class LauncherWinMain : public ::testing::Test {
  protected:
    // Resets the process-wide choice and size so each run starts from no selection and 0x0. It
    // also swaps the kit's launch for a recorder that copies what it receives into launch instead
    // of opening a window.
    void SetUp() override {
        gChosenResolution = -1;
        gWindowWidth = 0;
        gWindowHeight = 0;
        cinder::app::AppBasic::setLaunchHandler(
            [this](cinder::app::AppBasic& app, const cinder::app::RendererRef& renderer, const std::string& title) {
                ++launch.count;
                launch.title = title;
                // dynamic_cast yields null for any other application type, so the flag is true
                // only when WinMain built a VorlaneApp.
                launch.vorlaneApp = dynamic_cast<VorlaneApp*>(&app) != nullptr;
                launch.glRenderer = dynamic_cast<cinder::app::RendererGl*>(renderer.get()) != nullptr;
                // Read at launch time, not after WinMain returns, so the record shows the globals
                // were already set when the application was handed over.
                launch.width = gWindowWidth;
                launch.height = gWindowHeight;
                launch.fullWidth = app.getSettings().getFullScreenWidth();
                launch.fullHeight = app.getSettings().getFullScreenHeight();
            });
    }
    // Removes the recorder and the dialog driver so that later tests get the kit's own launch and
    // an undriven dialog, and clears the choice left by the last run.
    void TearDown() override {
        cinder::app::AppBasic::setLaunchHandler(nullptr);
        win32::setDialogDriver(nullptr);
        gChosenResolution = -1;
    }

    // The driver receives the dialog's handle and plays the user's input on it; WinMain is then
    // called as the program entry with an empty command line.
    int runWinMain(std::function<void(HWND)> user) {
        win32::setDialogDriver(std::move(user));
        return WinMain(GetModuleHandleW(nullptr), nullptr, const_cast<LPSTR>(""), 10);
    }

    Launch launch;
};

TEST_F(LauncherWinMain, LaunchesAtTheChosenSizeOrEndsWithZero) {
    struct Case {
        const char* what;
        std::function<void(HWND)> user;
        bool launched;
        int width, height, chosen;
    };
    // Each case pairs an input sequence with the expected row and size. Cases that leave the
    // dialog without accepting expect no launch and 0x0. Accepting with no row chosen (chosen -1)
    // still launches at 1920x1080.
    const Case cases[] = {
        {"start without a choice", [](HWND d) { win32::clickButton(d, IDOK); }, true, 1920, 1080, -1},
        {"Enter at once", [](HWND d) { win32::pressKey(d, VK_RETURN); }, true, 1920, 1080, -1},
        {"1366x768",
         [](HWND d) {
             win32::clickListLine(d, kList, 9);
             win32::clickButton(d, IDOK);
         },
         true, 1366, 768, 9},
        {"row 17 is the default size",
         [](HWND d) {
             // Row 17 also gives 1920x1080, so only gChosenResolution tells this case apart from
             // the no-choice cases.
             win32::clickListLine(d, kList, 17);
             win32::clickButton(d, IDOK);
         },
         true, 1920, 1080, 17},
        {"last of several",
         [](HWND d) {
             win32::clickListLine(d, kList, 3);
             // Only the last click counts: row 3 is replaced by row 20, giving 1920x1200.
             win32::clickListLine(d, kList, 20);
             win32::pressKey(d, VK_RETURN);
         },
         true, 1920, 1200, 20},
        {"first row",
         [](HWND d) {
             win32::clickListLine(d, kList, 0);
             win32::pressKey(d, VK_RETURN);
         },
         true, 320, 200, 0},
        {"last row",
         [](HWND d) {
             win32::clickListLine(d, kList, 22);
             win32::pressKey(d, VK_RETURN);
         },
         true, 2560, 1600, 22},
        {"arrow keys",
         [](HWND d) {
             win32::pressKey(d, VK_TAB);
             win32::pressKey(d, VK_TAB);
             // After two Tab presses the list has focus. Six Down presses are expected to land on
             // row 5, so the first press moves onto row 0 rather than past it.
             for (int i = 0; i < 6; ++i)
                 win32::pressKey(d, VK_DOWN);
             win32::pressKey(d, VK_RETURN);
         },
         true, 1280, 720, 5},
        {"End in the list",
         [](HWND d) {
             win32::pressKey(d, VK_TAB);
             win32::pressKey(d, VK_TAB);
             win32::pressKey(d, VK_END);
             win32::pressKey(d, VK_RETURN);
         },
         true, 2560, 1600, 22},
        {"typed characters",
         [](HWND d) {
             win32::clickListLine(d, kList, 0);
             // Starting on row 0, two typed '2' characters are expected to reach row 21
             // (2048x1536), the same row Page Down reaches in the next case.
             win32::typeCharacter(d, '2');
             win32::typeCharacter(d, '2');
             win32::pressKey(d, VK_RETURN);
         },
         true, 2048, 1536, 21},
        {"Page Down in the list",
         [](HWND d) {
             win32::clickListLine(d, kList, 0);
             win32::pressKey(d, VK_NEXT);
             // Return with Shift held must still accept the dialog.
             win32::pressKey(d, VK_RETURN, win32::kShift);
         },
         true, 2048, 1536, 21},
        {"cancel", [](HWND d) { win32::clickButton(d, IDCANCEL); }, false, 0, 0, -1},
        {"cancel after a choice",
         [](HWND d) {
             // Cancelling keeps the clicked row in gChosenResolution (9) but must neither set a
             // size nor launch.
             win32::clickListLine(d, kList, 9);
             win32::clickButton(d, IDCANCEL);
         },
         false, 0, 0, 9},
        {"Escape", [](HWND d) { win32::pressKey(d, VK_ESCAPE); }, false, 0, 0, -1},
        {"close request", [](HWND d) { win32::requestClose(d); }, false, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // TEST_F runs SetUp only once per test, so it is called for each case to reset the globals
        // and reinstall the recorder. The dialog driver is replaced by runWinMain each time.
        SetUp();
        launch = {};
        // WinMain is expected to return 0 both when it launches and when the dialog is dismissed.
        EXPECT_EQ(runWinMain(c.user), 0);
        EXPECT_EQ(gChosenResolution, c.chosen);
        EXPECT_EQ(gWindowWidth, c.width);
        EXPECT_EQ(gWindowHeight, c.height);
        EXPECT_EQ(launch.count, c.launched ? 1 : 0);
        // Without a launch the recorder holds nothing to compare.
        if (!c.launched)
            continue;
        EXPECT_EQ(launch.title, "Sunmaze");
        EXPECT_TRUE(launch.vorlaneApp);
        EXPECT_TRUE(launch.glRenderer);
        // The size is fixed before the application exists, so its settings hook already sees it.
        EXPECT_EQ(launch.width, c.width);
        EXPECT_EQ(launch.height, c.height);
        EXPECT_EQ(launch.fullWidth, c.width);
        EXPECT_EQ(launch.fullHeight, c.height);
    }
}

TEST_F(LauncherWinMain, FailuresInTheLaunchPassThrough) {
    // Replaces the recorder with a launch that throws a resource error, to check that WinMain lets
    // it propagate instead of catching it or returning.
    cinder::app::AppBasic::setLaunchHandler([](cinder::app::AppBasic&, const cinder::app::RendererRef&,
                                               const std::string&) { throw cinder::app::ResourceLoadExc(128, "TTF"); });
    try {
        runWinMain([](HWND d) { win32::clickButton(d, IDOK); });
        // Reached only if WinMain returned instead of letting the exception out.
        FAIL() << "WinMain returned";
    } catch (const cinder::app::ResourceLoadExc& e) {
        // what() carries both the resource number and its type, in exactly the asserted form.
        EXPECT_STREQ(e.what(), "Failed to load resource: #128 type: TTF");
    }
}

} // namespace
