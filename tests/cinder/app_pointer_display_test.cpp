// Where a click lands when the window comes up or moves under a still pointer, on a
// 640 x 480 virtual display with a window manager. Openbox maps the window inside its frame first
// and then makes it full screen: the window moves under the pointer and no crossing or motion event
// tells the program, so the pointer's position must be asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppBasic.h"
#include "x_window_fixture.h"

using namespace cinder::app;

namespace {

constexpr int kDisplayW = 640, kDisplayH = 480;

// Runs a command of the test's own (xdotool); false when it failed.
bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// The pointer's position on the screen, asked on a connection of the test's own.
struct ScreenPoint {
    int x = -1, y = -1;
};

ScreenPoint pointerOnScreen() {
    ScreenPoint at;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return at;
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &at.x, &at.y, &wx, &wy, &mask);
    XCloseDisplay(display);
    return at;
}

// Where the window is on the screen once it is where the window manager leaves it and SDL has
// taken in every event the server sent it up to now: SDL's connection is synced, nothing it has not
// read yet waits there, and SDL places the window where the server has it. The loop has then
// dispatched whatever those events meant to the kit. Empty until then.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

std::optional<Placement> settled(SDL_Window* window) {
    const auto [display, xWindow] = xWindowOf(window);
    if (!display)
        return std::nullopt;
    XSync(display, False);
    if (XEventsQueued(display, QueuedAlready) != 0)
        return std::nullopt;
    XWindowAttributes attributes {};
    Window child = 0;
    Placement real;
    if (!XGetWindowAttributes(display, xWindow, &attributes) || attributes.map_state != IsViewable ||
        !XTranslateCoordinates(display, xWindow, attributes.root, 0, 0, &real.x, &real.y, &child))
        return std::nullopt;
    real.width = attributes.width;
    real.height = attributes.height;
    int x = -1, y = -1, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    if (x != real.x || y != real.y || w != real.width || h != real.height)
        return std::nullopt;
    return real;
}

bool settledOverTheScreen(SDL_Window* window) {
    const std::optional<Placement> at = settled(window);
    return at && at->x == 0 && at->y == 0 && at->width == kDisplayW && at->height == kDisplayH;
}

// Full screen at the picture's size, or a window of that size; records the presses the kit hands it.
struct PressApp : AppBasic {
    int width, height;
    std::vector<std::string>& presses;
    bool fullScreen;
    PressApp(int w, int h, std::vector<std::string>& log, bool full = true)
        : width(w), height(h), presses(log), fullScreen(full) {}
    void prepareSettings(Settings* s) override {
        if (fullScreen)
            s->setFullScreenSize(width, height);
        else
            s->setWindowSize(width, height);
        s->setFullScreen(fullScreen);
        s->setTitle("pointer probe");
    }
    void mouseDown(MouseEvent e) override {
        presses.push_back(std::to_string(e.getX()) + "," + std::to_string(e.getY()));
    }
    void draw() override {}
};

struct PointerCase {
    const char* name;
    int pictureW, pictureH;
    // Where the test puts the pointer before the window shows, and where in the picture the click
    // under it must land.
    int pointerX, pointerY;
    int pictureX, pictureY;
};

void PrintTo(const PointerCase& c, std::ostream* out) { *out << c.name; }

class KitPointer : public testing::TestWithParam<PointerCase> {
  protected:
    void TearDown() override { AppBasic::setFrameObserver({}); }
};

TEST_P(KitPointer, FirstClickAfterTheWindowWentFullScreenLandsUnderThePointer) {
    const PointerCase& c = GetParam();
    // Away from the screen's centre, where Xvfb starts it, so that a start-up position never
    // passes for the right one.
    ASSERT_TRUE(run("xdotool mousemove " + std::to_string(c.pointerX) + " " + std::to_string(c.pointerY)));
    const ScreenPoint placed = pointerOnScreen();
    ASSERT_EQ(placed.x, c.pointerX);
    ASSERT_EQ(placed.y, c.pointerY);

    std::vector<std::string> presses;
    auto* app = new PressApp(c.pictureW, c.pictureH, presses);
    enum class Stage { WaitingForFullScreen, Clicked };
    Stage stage = Stage::WaitingForFullScreen;
    std::string failure;
    int lastX = -1, lastY = -1, lastW = 0, lastH = 0;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // The observer runs after the loop has handled every event so far: a click once the window has
    // settled is the first click of a user who waited for the window.
    AppBasic::setFrameObserver([&](AppBasic& a) {
        SDL_Window* window = a.getNativeWindow();
        SDL_GetWindowPosition(window, &lastX, &lastY);
        SDL_GetWindowSize(window, &lastW, &lastH);
        if (Clock::now() > deadline) {
            failure = stage == Stage::Clicked ? "the click never reached the application"
                                              : "the window never covered the screen";
            a.quit();
            return;
        }
        if (stage == Stage::WaitingForFullScreen && settledOverTheScreen(window)) {
            const ScreenPoint now = pointerOnScreen();
            if (now.x != c.pointerX || now.y != c.pointerY) {
                failure = "something moved the pointer to " + std::to_string(now.x) + "," + std::to_string(now.y);
                a.quit();
                return;
            }
            if (!run("xdotool click 1")) {
                failure = "xdotool click failed";
                a.quit();
                return;
            }
            stage = Stage::Clicked;
        } else if (stage == Stage::Clicked && !presses.empty()) {
            a.quit();
        }
    });
    AppBasic::executeLaunch(app, std::make_shared<RendererGl>(), "pointer probe");
    ASSERT_TRUE(failure.empty()) << failure << " (window at " << lastX << "," << lastY << " size " << lastW << "x"
                                 << lastH << ")";
    // One press, in the picture's pixels, under the pointer.
    const std::vector<std::string> expected {std::to_string(c.pictureX) + "," + std::to_string(c.pictureY)};
    EXPECT_EQ(presses, expected) << "the pointer is at " << c.pointerX << "," << c.pointerY << " on the screen";
}

// The display offers only its own mode: at that size the picture is the window; at half the size
// it is shown scaled by two.
INSTANTIATE_TEST_SUITE_P(Presentations, KitPointer,
                         testing::Values(PointerCase {"Direct", kDisplayW, kDisplayH, 500, 400, 500, 400},
                                         PointerCase {"ScaledByTwo", 320, 240, 500, 400, 250, 200}),
                         [](const testing::TestParamInfo<PointerCase>& info) { return info.param.name; });

// A window that moves later, under a pointer that stays over it: the kit hears of the move, not of
// the pointer.
TEST(KitPointerMove, ClickAfterTheWindowMovedUnderAStillPointerLandsUnderThePointer) {
    std::vector<std::string> presses;
    auto* app = new PressApp(320, 240, presses, false);
    enum class Stage { WaitingToPoint, WaitingToMove, WaitingForTheMove, Clicked };
    Stage stage = Stage::WaitingToPoint;
    std::string failure;
    Placement before, after;
    ScreenPoint pointer;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    AppBasic::setFrameObserver([&](AppBasic& a) {
        SDL_Window* window = a.getNativeWindow();
        auto stop = [&](const std::string& why) {
            failure = why;
            a.quit();
        };
        if (Clock::now() > deadline)
            return stop("stuck before stage " + std::to_string(int(stage)));
        const std::optional<Placement> at = settled(window);
        switch (stage) {
        case Stage::WaitingToPoint:
            if (!at)
                return;
            before = *at;
            pointer = {before.x + before.width / 2, before.y + before.height / 2};
            if (!run("xdotool mousemove " + std::to_string(pointer.x) + " " + std::to_string(pointer.y)))
                return stop("xdotool mousemove failed");
            stage = Stage::WaitingToMove;
            return;
        case Stage::WaitingToMove: {
            // SDL has read the pointer's own motion.
            int x = -1, y = -1;
            SDL_GetMouseState(&x, &y);
            if (!at || x != pointer.x - before.x || y != pointer.y - before.y)
                return;
            // Moved from outside, as a window manager or the user moves it: SDL's own move would
            // take the new place as known and announce no move.
            const XWindowRef target = xWindowOf(window);
            if (!target.display || !run("xdotool windowmove " + std::to_string(target.window) + " " +
                                        std::to_string(before.x + 40) + " " + std::to_string(before.y + 30)))
                return stop("xdotool windowmove failed");
            stage = Stage::WaitingForTheMove;
            return;
        }
        case Stage::WaitingForTheMove: {
            if (!at || (at->x == before.x && at->y == before.y))
                return;
            after = *at;
            const ScreenPoint now = pointerOnScreen();
            if (now.x != pointer.x || now.y != pointer.y)
                return stop("something moved the pointer to " + std::to_string(now.x) + "," + std::to_string(now.y));
            if (!run("xdotool click 1"))
                return stop("xdotool click failed");
            stage = Stage::Clicked;
            return;
        }
        case Stage::Clicked:
            if (!presses.empty())
                a.quit();
            return;
        }
    });
    AppBasic::executeLaunch(app, std::make_shared<RendererGl>(), "pointer probe");
    AppBasic::setFrameObserver({});
    ASSERT_TRUE(failure.empty()) << failure;
    const std::vector<std::string> expected {std::to_string(pointer.x - after.x) + "," +
                                             std::to_string(pointer.y - after.y)};
    EXPECT_EQ(presses, expected) << "the pointer is at " << pointer.x << "," << pointer.y
                                 << " on the screen; the window moved from " << before.x << "," << before.y << " to "
                                 << after.x << "," << after.y;
}

} // namespace
