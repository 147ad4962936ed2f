// The kit's window and main loop on a virtual display of 640 x 480.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Exception.h"
#include "app/AppBasic.h"
#include "app/Presentation.h"
#include "x_window_fixture.h"

using namespace cinder::app;

namespace {

constexpr int kDisplayW = 640, kDisplayH = 480;
constexpr double kPeriod = 1.0 / 60.0;
// What the test clock moves per frame: a hair over one period, so that rounding in the clock's
// sums can never leave a frame just short of due.
constexpr double kStep = kPeriod * (1.0 + 1e-9);

// A clock that only moves when the test moves it, with a guard: if the loop stops drawing for
// twenty real seconds it jumps far ahead and records the stall, so a fault ends in a failure
// rather than in a hung test.
struct TestClock {
    double now = 0.0;
    bool stalled = false;
    std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
    void advance(double seconds) {
        now += seconds;
        lastMove = std::chrono::steady_clock::now();
    }
    double read() {
        if (std::chrono::steady_clock::now() - lastMove > std::chrono::seconds(20)) {
            stalled = true;
            advance(1000.0);
        }
        return now;
    }
};

struct Probe {
    std::vector<std::string> log;
    bool destroyed = false;
    bool videoUpAtDestruction = false;
};

// An application whose behaviour each test sets, and that logs what the kit does with it.
struct ProbeApp : AppBasic {
    Probe& probe;
    int width, height;
    bool fullScreen;
    int frames = 0;
    std::function<void(ProbeApp&)> onSetup, onUpdate, onDraw, onShutdown;
    std::function<void(ProbeApp&)> onResize;
    std::function<void(ProbeApp&, KeyEvent)> onKeyDown;

    ProbeApp(Probe& p, int w, int h, bool full = true) : probe(p), width(w), height(h), fullScreen(full) {}
    ~ProbeApp() override {
        probe.videoUpAtDestruction = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        probe.log.push_back("destroyed");
        probe.destroyed = true;
    }
    void prepareSettings(Settings* s) override {
        probe.log.push_back("prepareSettings");
        if (fullScreen)
            s->setFullScreenSize(width, height);
        else
            s->setWindowSize(width, height);
        s->setFullScreen(fullScreen);
        s->setTitle("kit probe");
    }
    void setup() override {
        probe.log.push_back("setup " + size());
        if (onSetup)
            onSetup(*this);
    }
    void resize(ResizeEvent e) override {
        probe.log.push_back("resize " + std::to_string(e.getWidth()) + "x" + std::to_string(e.getHeight()));
        AppBasic::resize(e);
        if (onResize)
            onResize(*this);
    }
    void update() override {
        probe.log.push_back("update");
        if (onUpdate)
            onUpdate(*this);
    }
    void draw() override {
        ++frames;
        probe.log.push_back("draw");
        if (onDraw)
            onDraw(*this);
    }
    void mouseDown(MouseEvent e) override {
        probe.log.push_back("mouseDown " + std::to_string(e.getX()) + "," + std::to_string(e.getY()));
    }
    void keyDown(KeyEvent e) override {
        probe.log.push_back("keyDown " + std::to_string(e.getCode()));
        if (onKeyDown)
            onKeyDown(*this, e);
    }
    void shutdown() override {
        probe.log.push_back("shutdown");
        if (onShutdown)
            onShutdown(*this);
    }
    std::string size() const { return std::to_string(getWindowWidth()) + "x" + std::to_string(getWindowHeight()); }
};

void pushKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event e {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

std::string mapState(SDL_Window* window) {
    const XWindowRef x = xWindowOf(window);
    XWindowAttributes attributes {};
    if (!x.display || !XGetWindowAttributes(x.display, x.window, &attributes))
        return "no X window";
    const bool shown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
    return std::string(attributes.map_state == IsUnmapped ? "unmapped" : "mapped") + (shown ? ", shown" : ", hidden");
}

// WM_CLASS as "instance/class".
std::string windowClass(SDL_Window* window) {
    const XWindowRef x = xWindowOf(window);
    XClassHint hint {};
    if (!x.display || !XGetClassHint(x.display, x.window, &hint))
        return "none";
    const std::string both = std::string(hint.res_name) + "/" + hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return both;
}

std::vector<std::string> after(const std::vector<std::string>& log, const std::string& entry) {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == entry)
            return {log.begin() + long(i) + 1, log.end()};
    return {};
}

class KitLoop : public testing::Test {
  protected:
    void SetUp() override {
        App::setClock([this] { return clock.read(); });
    }
    void TearDown() override {
        App::setClock({});
        AppBasic::setFrameObserver({});
        EXPECT_FALSE(clock.stalled) << "the loop stopped drawing while the clock moved";
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the launch left the video system open";
    }
    // Each update moves the clock by one period, so every pass of the loop finds a frame due.
    void stepClockEveryUpdate(ProbeApp& app) {
        app.onUpdate = [this](ProbeApp&) { clock.advance(kStep); };
    }
    void launch(ProbeApp* app, RendererRef renderer = std::make_shared<RendererGl>()) {
        AppBasic::executeLaunch(app, std::move(renderer), "launch title");
    }
    TestClock clock;
    Probe probe;
};

TEST_F(KitLoop, FullScreenAtTheDisplaySizeRunsHooksInOrderUntilEscape) {
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    stepClockEveryUpdate(*app);
    Uint32 flags = 0;
    std::string title, wmClass;
    bool contextAtSetup = false;
    app->onSetup = [&](ProbeApp& a) {
        contextAtSetup = SDL_GL_GetCurrentContext() != nullptr && a.getGlContext() == SDL_GL_GetCurrentContext();
    };
    app->onDraw = [&](ProbeApp& a) {
        flags = SDL_GetWindowFlags(a.getNativeWindow());
        title = SDL_GetWindowTitle(a.getNativeWindow());
        wmClass = windowClass(a.getNativeWindow());
        if (a.frames == 3)
            pushKey(SDLK_ESCAPE, KMOD_LALT);
    };
    app->onKeyDown = [](ProbeApp& a, KeyEvent e) {
        if (e.getCode() == KeyEvent::KEY_ESCAPE && e.isAltDown())
            a.quit();
    };
    launch(app);

    EXPECT_TRUE(contextAtSetup);
    EXPECT_TRUE(flags & SDL_WINDOW_FULLSCREEN) << "the display offers 640x480: a real mode switch";
    EXPECT_EQ(title, "kit probe");
    EXPECT_EQ(wmClass, PROGRAM_WINDOW_CLASS "/" PROGRAM_WINDOW_CLASS) << "desktops group windows by the program's name";
    // The key arrived in the fourth pass; that pass still ran its frame, then the loop ended.
    EXPECT_EQ(probe.log, (std::vector<std::string> {"prepareSettings", "setup 640x480", "resize 640x480", "update",
                                                    "draw", "update", "draw", "update", "draw", "keyDown 27", "update",
                                                    "draw", "shutdown", "destroyed"}));
}

// The window stays unmapped until set-up and the first resize are done; input that arrives
// before it shows waits for the loop rather than being lost with the showing.
TEST_F(KitLoop, WindowShowsAfterSetupAndTheFirstResizeAndEarlierInputWaitsForTheLoop) {
    for (const bool full : {true, false}) {
        Probe p;
        auto* app = new ProbeApp(p, kDisplayW, kDisplayH, full);
        stepClockEveryUpdate(*app);
        std::vector<std::string> states;
        app->onSetup = [&](ProbeApp& a) {
            states.push_back("setup: " + mapState(a.getNativeWindow()));
            pushKey(SDLK_a, KMOD_NONE);
        };
        app->onResize = [&](ProbeApp& a) {
            states.push_back("resize: " + mapState(a.getNativeWindow()));
            pushKey(SDLK_b, KMOD_NONE);
        };
        app->onDraw = [&](ProbeApp& a) {
            states.push_back("draw: " + mapState(a.getNativeWindow()));
            a.quit();
        };
        launch(app);
        const char* mode = full ? "full screen" : "windowed";
        EXPECT_EQ(states, (std::vector<std::string> {"setup: unmapped, hidden", "resize: unmapped, hidden",
                                                     "draw: mapped, shown"}))
            << mode;
        EXPECT_EQ(p.log, (std::vector<std::string> {"prepareSettings", "setup 640x480", "resize 640x480", "keyDown 97",
                                                    "keyDown 98", "update", "draw", "shutdown", "destroyed"}))
            << mode;
    }
}

TEST_F(KitLoop, QuitFromUpdateStillDrawsThatPassAndASecondQuitChangesNothing) {
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    app->onUpdate = [this](ProbeApp& a) {
        clock.advance(kStep);
        if (a.frames == 1) {
            a.quit();
            a.quit();
        }
    };
    app->onDraw = [](ProbeApp& a) { a.quit(); }; // as the time limit of a demo would, once more
    launch(app);
    EXPECT_EQ(after(probe.log, "resize 640x480"),
              (std::vector<std::string> {"update", "draw", "shutdown", "destroyed"}))
        << "the first draw already quits: one pass only";

    Probe second;
    auto* other = new ProbeApp(second, kDisplayW, kDisplayH);
    other->onUpdate = [this](ProbeApp& a) {
        clock.advance(kStep);
        if (a.frames == 1)
            a.quit();
    };
    launch(other);
    EXPECT_EQ(after(second.log, "resize 640x480"),
              (std::vector<std::string> {"update", "draw", "update", "draw", "shutdown", "destroyed"}));
}

TEST_F(KitLoop, ClockDrivesFramesAndALaterFrameRateDoesNotChangeThePace) {
    clock.advance(5.0); // time before the application exists does not count
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    std::vector<double> updateTimes;
    double elapsedAtSetup = -1.0;
    app->onSetup = [&](ProbeApp& a) {
        clock.advance(0.25); // setup's own time does count
        elapsedAtSetup = a.getElapsedSeconds();
        a.setFrameRate(1.0f);
    };
    app->onUpdate = [&](ProbeApp& a) {
        updateTimes.push_back(a.getElapsedSeconds());
        clock.advance(kStep);
        if (updateTimes.size() == 4)
            a.quit();
    };
    launch(app);
    EXPECT_DOUBLE_EQ(elapsedAtSetup, 0.25);
    ASSERT_EQ(updateTimes.size(), 4u);
    for (size_t i = 0; i < updateTimes.size(); ++i)
        EXPECT_NEAR(updateTimes[i], 0.25 + double(i) * kStep, 1e-9);
}

void pushPress(int x, int y) {
    SDL_Event e {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// RGB pixels of the bound read buffer, rows bottom-up.
struct Rgb {
    int width = 0, height = 0;
    std::vector<unsigned char> data;
    bool isColor(int x, int rowFromTop, int r, int g, int b) const {
        const size_t at = (size_t(height - 1 - rowFromTop) * size_t(width) + size_t(x)) * 3;
        return std::abs(data[at] - r) < 40 && std::abs(data[at + 1] - g) < 40 && std::abs(data[at + 2] - b) < 40;
    }
};

Rgb readRgb(int w, int h) {
    Rgb p {w, h, std::vector<unsigned char>(size_t(w) * size_t(h) * 3)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, p.data.data());
    return p;
}

// The screen's pixels as the X server holds them, rows bottom-up like a GL read.
Rgb screenUnder(SDL_Window* window) {
    Rgb p;
    Display* display = xWindowOf(window).display;
    if (!display)
        return p;
    // The screen under the window, taken from the root: a window that is not viewable yet would be
    // an error to read, the root never is.
    const int w = kDisplayW, h = kDisplayH;
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image)
        return p;
    p = Rgb {w, h, std::vector<unsigned char>(size_t(w) * size_t(h) * 3)};
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const unsigned long pixel = XGetPixel(image, col, row);
            unsigned char* out = &p.data[(size_t(h - 1 - row) * size_t(w) + size_t(col)) * 3];
            out[0] = (unsigned char)((pixel & image->red_mask) >> 16);
            out[1] = (unsigned char)((pixel & image->green_mask) >> 8);
            out[2] = (unsigned char)(pixel & image->blue_mask);
        }
    XDestroyImage(image);
    return p;
}

// The whole picture cleared to one colour, depth test off, and a white square drawn over it, its
// top-left corner at (left, top) in object units.
void clearAndDrawWhiteSquare(float r, float g, float b, float left, float top, float side) {
    glDisable(GL_DEPTH_TEST);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glVertex3f(left, top, 0);
    glVertex3f(left + side, top, 0);
    glVertex3f(left + side, top + side, 0);
    glVertex3f(left, top + side, 0);
    glEnd();
}

struct ScaledCase {
    int w, h;
    int barX, barY;         // a window point on a bar (-1: the picture fills the window)
    int inX, inY;           // a window point on the picture...
    int pictureX, pictureY; // ...and the picture pixel it shows
    int rectX, rectY, rectW, rectH;
};

TEST_F(KitLoop, SizeTheDisplayCannotTakeIsShownScaledOverTheWholeOutput) {
    // Wider, larger and a size that differs in height only, on a 640 x 480 display that offers
    // only its own mode.
    const std::vector<ScaledCase> cases {
        {320, 200, 100, 20, 100, 140, 50, 50, 0, 40, 640, 400},
        {1280, 960, -1, -1, 100, 100, 201, 201, 0, 0, 640, 480},
        {640, 400, 300, 470, 300, 41, 300, 1, 0, 40, 640, 400},
    };
    for (const ScaledCase& c : cases) {
        Probe p;
        auto* app = new ProbeApp(p, c.w, c.h);
        stepClockEveryUpdate(*app);
        Uint32 flags = 0;
        int x = -1, y = -1, gotW = 0, gotH = 0;
        GLint viewport[4] = {};
        SDL_DisplayMode mode {};
        Rgb picture, shown;
        std::vector<GLenum> errors;
        app->onDraw = [&](ProbeApp& a) {
            // Whatever the last frame's presentation did left no error behind.
            for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
                errors.push_back(e);
            // From the second frame on nobody looks at the frames: the kit may take the picture
            // straight from its samples, and frame 3 finds that on the screen.
            if (a.frames == 2)
                AppBasic::setFrameObserver({});
            flags = SDL_GetWindowFlags(a.getNativeWindow());
            SDL_GetWindowPosition(a.getNativeWindow(), &x, &y);
            SDL_GetWindowSize(a.getNativeWindow(), &gotW, &gotH);
            SDL_GetCurrentDisplayMode(0, &mode);
            glGetIntegerv(GL_VIEWPORT, viewport);
            if (a.frames == 3)
                shown = screenUnder(a.getNativeWindow()); // what the last frame put there
            // Red everywhere, white in the picture's top-left 8 x 8 pixels.
            clearAndDrawWhiteSquare(1, 0, 0, 0, 0, 8);
            if (a.frames == 1) {
                if (c.barX >= 0)
                    pushPress(c.barX, c.barY);
                pushPress(c.inX, c.inY);
            }
            if (a.frames == 3)
                a.quit();
        };
        AppBasic::setFrameObserver([&](AppBasic& a) {
            if (static_cast<ProbeApp&>(a).frames == 1)
                picture = readRgb(a.getWindowWidth(), a.getWindowHeight());
        });
        launch(app);
        AppBasic::setFrameObserver({});
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_TRUE(errors.empty()) << size << ": OpenGL error " << (errors.empty() ? 0 : errors[0]);
        EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP)) << size;
        EXPECT_EQ(x, 0) << size;
        EXPECT_EQ(y, 0) << size;
        EXPECT_EQ(gotW, kDisplayW) << size << ": the window covers the output";
        EXPECT_EQ(gotH, kDisplayH) << size;
        EXPECT_EQ(mode.w, kDisplayW) << size << ": the display mode was left alone";
        EXPECT_EQ(mode.h, kDisplayH) << size;
        ASSERT_GE(p.log.size(), 3u);
        EXPECT_EQ(p.log[1], "setup " + size) << "the application draws at the size it asked for";
        EXPECT_EQ(p.log[2], "resize " + size);
        EXPECT_EQ(viewport[2], c.w) << size;
        EXPECT_EQ(viewport[3], c.h) << size;
        // One press lands on the picture, in its pixels; the one on a bar goes nowhere.
        EXPECT_EQ(std::count_if(p.log.begin(), p.log.end(),
                                [](const std::string& e) { return e.rfind("mouseDown", 0) == 0; }),
                  1)
            << size;
        EXPECT_NE(std::find(p.log.begin(), p.log.end(),
                            "mouseDown " + std::to_string(c.pictureX) + "," + std::to_string(c.pictureY)),
                  p.log.end())
            << size;

        // A look at the frame reads the whole picture at its own size.
        ASSERT_EQ(picture.width, c.w) << size;
        EXPECT_TRUE(picture.isColor(2, 2, 255, 255, 255)) << size;
        EXPECT_TRUE(picture.isColor(c.w - 1, c.h - 1, 255, 0, 0)) << size;
        EXPECT_TRUE(picture.isColor(c.w / 2, c.h / 2, 255, 0, 0)) << size;

        // The window: the picture fills the fitted rectangle, black bars around it.
        ASSERT_EQ(shown.width, kDisplayW) << size;
        int wrongInside = 0, wrongOutside = 0;
        for (int row = 0; row < kDisplayH; row += 2)
            for (int col = 0; col < kDisplayW; col += 2) {
                const bool inside =
                    col >= c.rectX && col < c.rectX + c.rectW && row >= c.rectY && row < c.rectY + c.rectH;
                const bool nearCorner = col < c.rectX + 40 && row < c.rectY + 40;
                if (inside && !nearCorner)
                    wrongInside += !shown.isColor(col, row, 255, 0, 0);
                else if (!inside)
                    wrongOutside += !shown.isColor(col, row, 0, 0, 0);
            }
        EXPECT_EQ(wrongInside, 0) << size;
        EXPECT_EQ(wrongOutside, 0) << size;
        // The picture's top-left corner sits at the rectangle's, the right way up.
        EXPECT_TRUE(shown.isColor(c.rectX + 1, c.rectY + 1, 255, 255, 255)) << size;
        EXPECT_TRUE(shown.isColor(c.rectX + 1, c.rectY + c.rectH - 2, 255, 0, 0)) << size;
    }
}

// A compositor may size a window that went full screen on an emulated mode to its output later on
// (Xwayland under weston does). From then on the window, made with samples for the mode, shows the
// picture scaled; here the kit is told to, at the display's own size, so the picture fills it.
TEST_F(KitLoop, MultisampledWindowThatStopsBeingDirectShowsThePictureWhole) {
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    stepClockEveryUpdate(*app);
    GLint windowSamples = -1;
    Rgb shown;
    std::vector<GLenum> errors;
    app->onDraw = [&](ProbeApp& a) {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            errors.push_back(e);
        if (a.frames == 1) {
            glGetIntegerv(GL_SAMPLES, &windowSamples);
            Presentation::forceScaled(true);
        }
        if (a.frames == 4) {
            shown = screenUnder(a.getNativeWindow());
            a.quit();
        }
        // Red while drawn straight into the window, green once shown from the picture.
        clearAndDrawWhiteSquare(a.frames == 1 ? 1.0f : 0.0f, a.frames == 1 ? 0.0f : 1.0f, 0, 0, 0, 8);
    };
    launch(app);
    Presentation::forceScaled(false);
    EXPECT_EQ(windowSamples, 4) << "the window was made with samples";
    EXPECT_TRUE(errors.empty()) << "OpenGL error " << (errors.empty() ? 0 : errors[0]);
    ASSERT_EQ(shown.width, kDisplayW);
    int wrong = 0;
    for (int row = 0; row < kDisplayH; row += 2)
        for (int col = 0; col < kDisplayW; col += 2)
            if (col >= 16 || row >= 16)
                wrong += !shown.isColor(col, row, 0, 255, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(shown.isColor(2, 2, 255, 255, 255)) << "the picture's top-left corner, the right way up";
}

TEST_F(KitLoop, DefaultResizeMapsPixelsFromTheTopLeft) {
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    stepClockEveryUpdate(*app);
    GLint viewport[4] = {};
    std::vector<unsigned char> pixels(size_t(kDisplayW) * kDisplayH * 3);
    app->onDraw = [&](ProbeApp& a) {
        glGetIntegerv(GL_VIEWPORT, viewport);
        // Object units are pixels: the square covers columns 100-109 and rows 40-49 from the top.
        clearAndDrawWhiteSquare(0, 0, 0, 100, 40, 10);
        a.quit();
    };
    AppBasic::setFrameObserver([&](AppBasic&) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kDisplayW, kDisplayH, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    });
    launch(app);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], kDisplayW);
    EXPECT_EQ(viewport[3], kDisplayH);
    // Rows read back bottom-up; row r from the top is GL row H - 1 - r.
    auto white = [&](int column, int rowFromTop) {
        const size_t at = (size_t(kDisplayH - 1 - rowFromTop) * kDisplayW + size_t(column)) * 3;
        return pixels[at] > 200 && pixels[at + 1] > 200 && pixels[at + 2] > 200;
    };
    int count = 0;
    for (int r = 0; r < kDisplayH; ++r)
        for (int c = 0; c < kDisplayW; ++c)
            count += white(c, r);
    EXPECT_TRUE(white(100, 40));
    EXPECT_TRUE(white(109, 49));
    EXPECT_TRUE(white(105, 45));
    EXPECT_FALSE(white(99, 45));
    EXPECT_FALSE(white(110, 45));
    EXPECT_FALSE(white(105, 39));
    EXPECT_FALSE(white(105, 50));
    EXPECT_FALSE(white(105, kDisplayH - 1 - 45)) << "y must point down";
    EXPECT_NEAR(count, 100, 12) << "one unit is one pixel";
}

TEST_F(KitLoop, LaterSizeChangesReachTheResizeHookWithTheNewSize) {
    auto* app = new ProbeApp(probe, 300, 200, /*full=*/false);
    stepClockEveryUpdate(*app);
    app->onDraw = [&](ProbeApp& a) {
        if (a.frames == 2)
            SDL_SetWindowSize(a.getNativeWindow(), 400, 250);
        if (a.getWindowWidth() == 400 || a.frames == 600)
            a.quit();
    };
    launch(app);
    const std::vector<std::string> resizes = [&] {
        std::vector<std::string> r;
        for (const std::string& entry : probe.log)
            if (entry.rfind("resize", 0) == 0)
                r.push_back(entry);
        return r;
    }();
    EXPECT_EQ(resizes, (std::vector<std::string> {"resize 300x200", "resize 400x250"}));
}

TEST_F(KitLoop, CloseRequestQuits) {
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    stepClockEveryUpdate(*app);
    app->onDraw = [&](ProbeApp& a) {
        if (a.frames == 2) {
            SDL_Event e {};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = SDL_GetWindowID(a.getNativeWindow());
            SDL_PushEvent(&e);
        }
        if (a.frames == 50)
            a.quit(); // only reached if the close request was lost
    };
    launch(app);
    EXPECT_EQ(static_cast<int>(std::count(probe.log.begin(), probe.log.end(), "draw")), 3);
}

TEST_F(KitLoop, ShutDownClosesContextAndWindowBeforeTheHookThenDeletes) {
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    stepClockEveryUpdate(*app);
    Uint32 windowId = 0;
    bool contextGone = false, windowGone = false, videoUp = false;
    app->onDraw = [&](ProbeApp& a) {
        windowId = SDL_GetWindowID(a.getNativeWindow());
        a.quit();
    };
    app->onShutdown = [&](ProbeApp& a) {
        contextGone = SDL_GL_GetCurrentContext() == nullptr && a.getGlContext() == nullptr;
        videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        windowGone = !videoUp || SDL_GetWindowFromID(windowId) == nullptr;
    };
    launch(app);
    EXPECT_NE(windowId, 0u);
    EXPECT_TRUE(contextGone);
    EXPECT_TRUE(windowGone);
    EXPECT_TRUE(videoUp && probe.videoUpAtDestruction)
        << "members released with the application may still call the window system";
    EXPECT_EQ(after(probe.log, "draw"), (std::vector<std::string> {"shutdown", "destroyed"}));
}

TEST_F(KitLoop, ExceptionInAHookClosesEverythingAndReachesTheCaller) {
    for (const char* hook : {"setup", "update", "draw"}) {
        Probe p;
        auto* app = new ProbeApp(p, kDisplayW, kDisplayH);
        const std::string which = hook;
        app->onSetup = [&](ProbeApp&) {
            if (which == "setup")
                throw std::runtime_error("from setup");
        };
        app->onUpdate = [&](ProbeApp& a) {
            clock.advance(kStep);
            if (which == "update" && a.frames == 2)
                throw std::runtime_error("from update");
        };
        app->onDraw = [&](ProbeApp& a) {
            if (which == "draw" && a.frames == 2)
                throw std::runtime_error("from draw");
        };
        try {
            launch(app);
            ADD_FAILURE() << hook << ": the launch swallowed the exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "from " + which);
        }
        EXPECT_TRUE(p.destroyed) << hook;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << hook << ": window and display left open";
        EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "shutdown"), 0) << hook;
    }
    // The kit is usable again afterwards.
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    stepClockEveryUpdate(*app);
    app->onDraw = [](ProbeApp& a) { a.quit(); };
    launch(app);
    EXPECT_TRUE(probe.destroyed);
    EXPECT_EQ(std::count(probe.log.begin(), probe.log.end(), "draw"), 1);
}

// The signals that ask a program to end: each becomes a quit request of the next pass.
const std::vector<std::pair<int, const char*>> kEndingSignals = {
    {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};

// Runs an application that raises `signal` in its second frame and, should the signal be lost,
// quits by itself in its fiftieth.
void launchRaising(ProbeApp* app, int signal) {
    app->onDraw = [signal](ProbeApp& a) {
        if (a.frames == 2)
            std::raise(signal);
        if (a.frames == 50)
            a.quit();
    };
    AppBasic::executeLaunch(app, std::make_shared<RendererGl>(), "launch title");
}

TEST_F(KitLoop, EndingSignalsEndTheRunLikeAQuit) {
    for (const auto& [signal, name] : kEndingSignals) {
        std::signal(signal, SIG_DFL); // as a shell starts a program; the runner may have left it ignored
        Probe p;
        auto* app = new ProbeApp(p, kDisplayW, kDisplayH);
        stepClockEveryUpdate(*app);
        launchRaising(app, signal);
        // The signal counts as a request of the next pass, which still runs its frame.
        EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "draw"), 3) << name;
        EXPECT_EQ(p.log.back(), "destroyed") << name;
        EXPECT_EQ(p.log[p.log.size() - 2], "shutdown") << name;
        // The handlers are gone with the run: the default action is back.
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << name;
    }
}

// After the whole shut-down, the launch's clean-up ends the process by the signal that ended the
// run, with the signal's default action: a shell sees 128 + the signal's number.
class KitLoopDeathTest : public KitLoop {
  protected:
    // In the child of a death test: ends with status 2 if the run did not shut down normally.
    void runUntilSignalThenCleanUp(int signal) {
        const rlimit noCore {0, 0}; // SIGQUIT's default action writes a core file
        setrlimit(RLIMIT_CORE, &noCore);
        std::signal(signal, SIG_DFL);
        auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
        stepClockEveryUpdate(*app);
        launchRaising(app, signal);
        if (!probe.destroyed || probe.log[probe.log.size() - 2] != "shutdown")
            std::_Exit(2);
        AppBasic::cleanupLaunch();
        std::_Exit(0);
    }
};

TEST_F(KitLoopDeathTest, CleanUpEndsTheProcessByTheSignalThatEndedTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& [signal, name] : kEndingSignals) {
        EXPECT_EXIT(runUntilSignalThenCleanUp(signal), testing::KilledBySignal(signal), "") << name;
    }
    // A run that ended any other way leaves the process to its caller. The stall guard counts
    // from here: the child processes above (slow in a sanitizer build) are not this loop stalling.
    clock.lastMove = std::chrono::steady_clock::now();
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    stepClockEveryUpdate(*app);
    app->onDraw = [](ProbeApp& a) { a.quit(); };
    launch(app);
    AppBasic::cleanupLaunch();
    EXPECT_TRUE(probe.destroyed);
}

// A program started with a signal ignored (nohup, a background job of a script) keeps ignoring it.
TEST_F(KitLoop, SignalsTheProcessStartedIgnoringStayIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    auto* app = new ProbeApp(probe, kDisplayW, kDisplayH);
    stepClockEveryUpdate(*app);
    launchRaising(app, SIGHUP);
    AppBasic::cleanupLaunch();
    EXPECT_EQ(std::count(probe.log.begin(), probe.log.end(), "draw"), 50);
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    std::signal(SIGHUP, SIG_DFL);
}

// A window destroyed by another client (a window manager's kill, xdotool windowclose) makes the
// window system report errors from inside later calls, the buffer swap among them. The run ends
// as after a quit (shut-down hook, application deleted, video system closed) and the launch then
// reports the error. Several runs, since how the errors reach the kit varies from run to run.
TEST_F(KitLoop, WindowDestroyedFromOutsideEndsTheRunNormallyAndReportsTheXError) {
    for (int run = 1; run <= 5; ++run) {
        Probe p;
        auto* app = new ProbeApp(p, kDisplayW, kDisplayH);
        stepClockEveryUpdate(*app);
        app->onDraw = [](ProbeApp& a) {
            if (a.frames == 2) {
                Display* other = XOpenDisplay(nullptr);
                ASSERT_NE(other, nullptr);
                XDestroyWindow(other, xWindowOf(a.getNativeWindow()).window);
                XSync(other, False);
                XCloseDisplay(other);
            }
            if (a.frames == 50)
                a.quit(); // only reached if the loss went unnoticed
        };
        std::string message;
        try {
            launch(app);
        } catch (const cinder::Exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind("X error ", 0), 0u) << "run " << run << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
        EXPECT_LT(std::count(p.log.begin(), p.log.end(), "draw"), 50) << "run " << run;
        ASSERT_GE(p.log.size(), 2u);
        EXPECT_EQ(p.log[p.log.size() - 2], "shutdown") << "run " << run;
        EXPECT_EQ(p.log.back(), "destroyed") << "run " << run;
    }
}

TEST_F(KitLoop, RendererFallsBackToTheSampleCountTheServerOffers) {
    // This server offers 4 samples or none: 16, 8 and 6 are refused at window creation, and a
    // request for 2 is met with 4.
    for (const auto& [level, expected] : std::vector<std::pair<int, int>> {{RendererGl::AA_MSAA_16, 4},
                                                                           {RendererGl::AA_MSAA_4, 4},
                                                                           {RendererGl::AA_MSAA_2, 4},
                                                                           {RendererGl::AA_NONE, 0}}) {
        Probe p;
        auto renderer = std::make_shared<RendererGl>(level);
        auto* app = new ProbeApp(p, kDisplayW, kDisplayH);
        stepClockEveryUpdate(*app);
        GLint samples = -1;
        app->onDraw = [&](ProbeApp& a) {
            glGetIntegerv(GL_SAMPLES, &samples);
            a.quit();
        };
        launch(app, renderer);
        EXPECT_EQ(renderer->getSamples(), expected) << "level " << level;
        EXPECT_EQ(samples, expected) << "level " << level;
    }
}

// A behaviour check, not a speed goal: between frames the loop sleeps instead of polling, so an
// almost empty frame leaves the process mostly idle (a polling loop keeps a whole core busy).
// Between frames the loop sleeps: over the same frames, its thread wants at most half the
// processor time of the same loop told never to wait (a ratio within one run, so a slow or busy
// machine moves both sides). The drawing's own threads are the renderer's cost, not the loop's.
// Ten frames a second leave a sanitizer build's frames time to sleep through.
TEST_F(KitLoop, LoopSleepsBetweenFrames) {
    App::setClock({});
    auto loopSeconds = [this](bool neverWait) {
        if (neverWait)
            setenv("SUNMAZE_LOOP_NEVER_WAITS", "1", 1);
        else
            unsetenv("SUNMAZE_LOOP_NEVER_WAITS");
        setenv("SUNMAZE_LOOP_FRAME_RATE", "10", 1);
        auto* app = new ProbeApp(probe, 320, 200);
        auto threadSeconds = [] {
            timespec t {};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
        };
        double cpu0 = 0.0, wall0 = 0.0, share = -1.0;
        app->onDraw = [&](ProbeApp& a) {
            glClear(GL_COLOR_BUFFER_BIT);
            if (a.frames == 5) {
                cpu0 = threadSeconds();
                wall0 = a.getElapsedSeconds();
            }
            if (a.frames == 25) {
                share = (threadSeconds() - cpu0) / (a.getElapsedSeconds() - wall0);
                a.quit();
            }
        };
        launch(app);
        unsetenv("SUNMAZE_LOOP_NEVER_WAITS");
        unsetenv("SUNMAZE_LOOP_FRAME_RATE");
        return share;
    };
    const double busy = loopSeconds(true);
    const double idle = loopSeconds(false);
    std::printf("loop thread used %.3f of a core waiting, %.3f never waiting, over 20 frames at 320x200\n", idle, busy);
    ASSERT_GT(busy, 0.0);
    EXPECT_GE(idle, 0.0);
    EXPECT_LT(idle / busy, 0.5);
}

} // namespace
