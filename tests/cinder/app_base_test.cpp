// The kit's application base without a window: clock, event routing, launch hand-over.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Exception.h"
#include "app/AppBasic.h"
#include "app/AppRunner.h"

using namespace cinder::app;

namespace {

// Records every hook it receives, and whether it was destroyed.
struct ProbeApp : AppBasic {
    // A reference, not a copy, so entries outlive the application: the destructor's "destroyed"
    // line lands in a vector that must stay alive after the ProbeApp is gone.
    std::vector<std::string>& log;
    explicit ProbeApp(std::vector<std::string>& sharedLog) : log(sharedLog) {}
    ~ProbeApp() override { log.push_back("destroyed"); }
    // Logs the title the launch passed in, then overwrites it, so the launch test can tell the
    // title argument ("Sunmaze") from what the settings hold afterwards ("own title").
    void prepareSettings(Settings* s) override {
        log.push_back("prepareSettings title=" + s->getTitle());
        s->setTitle("own title");
    }
    void setup() override { log.push_back("setup"); }
    void keyDown(KeyEvent e) override { log.push_back("keyDown " + std::to_string(e.getCode())); }
    void keyUp(KeyEvent e) override { log.push_back("keyUp " + std::to_string(e.getCode())); }
    void mouseDown(MouseEvent e) override { log.push_back("mouseDown " + pos(e)); }
    void mouseUp(MouseEvent e) override { log.push_back("mouseUp " + pos(e)); }
    void mouseMove(MouseEvent e) override { log.push_back("mouseMove " + pos(e)); }
    void mouseDrag(MouseEvent e) override { log.push_back("mouseDrag " + pos(e)); }
    void mouseWheel(MouseEvent e) override { log.push_back("mouseWheel " + std::to_string(e.getWheelIncrement())); }
    // Formats a mouse position as "x,y", e.g. a click at 10, 20 logs "mouseDown 10,20".
    static std::string pos(const MouseEvent& e) { return std::to_string(e.getX()) + "," + std::to_string(e.getY()); }
};

// Zero-initialised, so every field not set here (repeat, window id, scancode) is 0; with mod left
// at its default the key carries no modifiers.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e {};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

// Only e.type is set for the kind of event; in SDL's union each member's own type field overlaps
// it.
SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e {};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// buttons is an SDL button mask: a nonzero one such as SDL_BUTTON_LMASK makes the routing treat
// the motion as a drag, 0 as a plain move.
SDL_Event motionEvent(Uint32 buttons, int x, int y) {
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

class AppBaseTest : public testing::Test {
  protected:
    // The clock and the launch handler are process-wide statics, so each test that replaces them
    // is undone here; an empty function puts back the default.
    void TearDown() override {
        App::setClock({});
        AppBasic::setLaunchHandler({});
    }
    // ProbeApps built in a test body are destroyed before the fixture, so this vector is still
    // alive when they log "destroyed".
    std::vector<std::string> log;
};

// Elapsed time is the clock's reading minus its reading at construction: built at 250, read at
// 252.75 gives 2.75; a reading of 249 gives -1, with no clamping.
TEST_F(AppBaseTest, ElapsedSecondsCountFromConstructionOnTheReplaceableClock) {
    double now = 100.0;
    // The lambda reads now by reference, so assigning to now moves the application's time.
    App::setClock([&] { return now; });
    now = 250.0;
    ProbeApp app(log);
    EXPECT_EQ(app.getElapsedSeconds(), 0.0);
    now = 252.75;
    EXPECT_DOUBLE_EQ(app.getElapsedSeconds(), 2.75);
    now = 249.0;
    EXPECT_DOUBLE_EQ(app.getElapsedSeconds(), -1.0) << "the kit adds nothing to the clock's readings";

    App::setClock({});
    ProbeApp steady(log);
    const double a = steady.getElapsedSeconds();
    const double b = steady.getElapsedSeconds();
    EXPECT_GE(a, 0.0);
    EXPECT_GE(b, a) << "the default clock is steady";
    EXPECT_LT(b, 60.0) << "the default clock starts with the object, not at some epoch";
}

// App::get points at the application while it lives and is null once it is destroyed.
TEST_F(AppBaseTest, GetGivesTheLiveApplication) {
    {
        ProbeApp app(log);
        EXPECT_EQ(App::get(), &app);
    }
    EXPECT_EQ(App::get(), nullptr);
}

// quit may be called twice; it only sets the flag that isQuitRequested reports.
TEST_F(AppBaseTest, QuitOnlyRequests) {
    ProbeApp app(log);
    EXPECT_FALSE(app.isQuitRequested());
    app.quit();
    app.quit();
    EXPECT_TRUE(app.isQuitRequested());
    EXPECT_EQ(log, std::vector<std::string> {}) << "quit calls no hook";
}

// Which of the registered handlers and hooks a key-down reaches.
struct RoutingCase {
    // Used both as the test's name in the instantiation and by PrintTo.
    const char* name;
    // Named in test listings by its name alone (the default prints raw bytes).
    friend void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }
    // What the native handler returns; true ends the routing before any key handler or the keyDown
    // hook.
    bool nativeTakes;
    std::vector<bool> handlersTake; // in order of registration
    // The log lines expected after one Escape press with left alt held.
    std::vector<std::string> expected;
};

class KeyRouting : public AppBaseTest, public testing::WithParamInterface<RoutingCase> {};

// The native handler sees the raw event first, then key-down handlers run in registration order
// until one returns true, and the keyDown hook runs only if none took the key; Escape logs code 27
// and the left alt shows as " alt".
TEST_P(KeyRouting, HandlersInOrderThenTheHook) {
    const RoutingCase& c = GetParam();
    ProbeApp app(log);
    app.registerNativeEvent([&](const SDL_Event& e) {
        log.push_back("native " + std::to_string(e.type));
        return c.nativeTakes;
    });
    for (size_t i = 0; i < c.handlersTake.size(); ++i)
        app.registerKeyDown([&, i](KeyEvent e) {
            log.push_back("handler" + std::to_string(i) + " " + std::to_string(e.getCode()) +
                          (e.isAltDown() ? " alt" : ""));
            // The element of a vector<bool> is a proxy, so it is converted to a plain bool before
            // being returned.
            return bool(c.handlersTake[i]);
        });
    AppRunner::dispatch(app, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LALT));
    EXPECT_EQ(log, c.expected);
}

// The native handler logs the event type as a number, so the expected line is built the same way.
const std::string kNativeKeyDown = "native " + std::to_string(SDL_KEYDOWN);
// For example second_takes: handler0 declines, handler1 takes, so handler2 and the keyDown hook
// never run.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyRouting,
    testing::Values(RoutingCase {"no_handler", false, {}, {kNativeKeyDown, "keyDown 27"}},
                    RoutingCase {"native_takes", true, {false}, {kNativeKeyDown}},
                    RoutingCase {"handler_declines", false, {false}, {kNativeKeyDown, "handler0 27 alt", "keyDown 27"}},
                    RoutingCase {"first_takes", false, {true, false}, {kNativeKeyDown, "handler0 27 alt"}},
                    RoutingCase {"second_takes",
                                 false,
                                 {false, true, false},
                                 {kNativeKeyDown, "handler0 27 alt", "handler1 27 alt"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Unregistering by CallbackId removes both the native taker, which would otherwise swallow every
// event, and the key taker, so 'a' (97) reaches only the hook.
TEST_F(AppBaseTest, UnregisteredHandlersHearNothing) {
    ProbeApp app(log);
    const CallbackId taker = app.registerKeyDown([&](KeyEvent) {
        log.push_back("taker");
        return true;
    });
    const CallbackId native = app.registerNativeEvent([&](const SDL_Event&) { return true; });
    app.unregister(native);
    app.unregister(taker);
    AppRunner::dispatch(app, keyEvent(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(log, (std::vector<std::string> {"keyDown 97"}));
}

// The first key-up finds no key-up handler, so the hook logs "keyUp 13" and the key-down handler
// hears nothing; after a key-up handler that takes is added, the hook no longer runs.
TEST_F(AppBaseTest, KeyUpsHaveTheirOwnHandlers) {
    ProbeApp app(log);
    app.registerKeyDown([&](KeyEvent) {
        log.push_back("down handler");
        return true;
    });
    AppRunner::dispatch(app, keyEvent(SDL_KEYUP, SDLK_RETURN));
    app.registerKeyUp([&](KeyEvent) {
        log.push_back("up handler");
        return true;
    });
    AppRunner::dispatch(app, keyEvent(SDL_KEYUP, SDLK_RETURN));
    EXPECT_EQ(log, (std::vector<std::string> {"keyUp 13", "up handler"}));
}

// Motion with the left button held becomes a drag whose modifiers include LEFT_DOWN; motion with
// no button becomes a move; a drag handler returning false still lets the hook run.
TEST_F(AppBaseTest, MouseEventsReachTheirHooksWithPositionAndButtons) {
    ProbeApp app(log);
    std::vector<unsigned int> dragModifiers;
    app.registerMouseDrag([&](MouseEvent e) {
        dragModifiers.push_back(e.getModifiers());
        return false;
    });
    AppRunner::dispatch(app, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    AppRunner::dispatch(app, motionEvent(SDL_BUTTON_LMASK, 11, 21));
    AppRunner::dispatch(app, buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 22));
    AppRunner::dispatch(app, motionEvent(0, 13, 23));
    EXPECT_EQ(log,
              (std::vector<std::string> {"mouseDown 10,20", "mouseDrag 11,21", "mouseUp 12,22", "mouseMove 13,23"}));
    ASSERT_EQ(dragModifiers.size(), 1u);
    EXPECT_TRUE(dragModifiers[0] & MouseEvent::LEFT_DOWN);

    log.clear();
    // A native handler that takes only button-downs stops the click before it becomes a mouseDown.
    app.registerNativeEvent([](const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONDOWN; });
    AppRunner::dispatch(app, buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1));
    EXPECT_EQ(log, std::vector<std::string> {}) << "the panel took the click";
}

// A window's close event and SDL_QUIT both request quitting; other window events such as shown do
// not.
TEST_F(AppBaseTest, CloseRequestsQuitAndOtherEventsDoNot) {
    ProbeApp app(log);
    SDL_Event shown {};
    shown.type = SDL_WINDOWEVENT;
    shown.window.event = SDL_WINDOWEVENT_SHOWN;
    AppRunner::dispatch(app, shown);
    EXPECT_FALSE(app.isQuitRequested());

    // The copy keeps type SDL_WINDOWEVENT; only the window event kind changes.
    SDL_Event close = shown;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    AppRunner::dispatch(app, close);
    EXPECT_TRUE(app.isQuitRequested());

    ProbeApp other(log);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    // A native handler cannot keep a close request from the kit.
    other.registerNativeEvent([](const SDL_Event&) { return true; });
    AppRunner::dispatch(other, quit);
    EXPECT_TRUE(other.isQuitRequested());
}

// The launch calls prepareSettings with the given title, then the handler with the application,
// renderer and title, and deletes the application once the handler returns, in that order.
TEST_F(AppBaseTest, LaunchStoresTitleCallsSettingsHandsOverAndDeletes) {
    std::string seenTitle;
    std::string settingsTitle;
    RendererRef seenRenderer;
    AppBasic::setLaunchHandler([&](AppBasic& app, const RendererRef& renderer, const std::string& title) {
        log.push_back("handler");
        seenTitle = title;
        settingsTitle = app.getSettings().getTitle();
        seenRenderer = renderer;
        EXPECT_EQ(app.getRenderer(), renderer) << "the application holds the renderer";
        EXPECT_FALSE(app.getArgs().empty()) << "the launch collects the command line";
    });
    // The renderer's use count drops back to 1 after seenRenderer is reset, which shows the
    // deleted application no longer held a copy.
    auto renderer = std::make_shared<RendererGl>();
    AppBasic::executeLaunch(new ProbeApp(log), renderer, "Sunmaze");
    EXPECT_EQ(log, (std::vector<std::string> {"prepareSettings title=Sunmaze", "handler", "destroyed"}));
    EXPECT_EQ(seenTitle, "Sunmaze");
    EXPECT_EQ(settingsTitle, "own title");
    EXPECT_EQ(seenRenderer, renderer);
    seenRenderer.reset();
    EXPECT_EQ(renderer.use_count(), 1) << "deleting the application released its renderer";
}

// The handler's exception still reaches the caller, but the application is deleted on the way out.
TEST_F(AppBaseTest, LaunchDeletesTheApplicationWhenTheHandlerThrows) {
    AppBasic::setLaunchHandler(
        [](AppBasic&, const RendererRef&, const std::string&) { throw std::runtime_error("boom"); });
    EXPECT_THROW(AppBasic::executeLaunch(new ProbeApp(log), std::make_shared<RendererGl>(), "t"), std::runtime_error);
    EXPECT_EQ(log.back(), "destroyed");
}

// Its prepareSettings logs nothing, so any line in the log can only come from the destructor.
struct QuittingApp : ProbeApp {
    using ProbeApp::ProbeApp;
    void prepareSettings(Settings* s) override { s->setShouldQuit(true); }
};

TEST_F(AppBaseTest, SettingsThatAskToQuitOpenNoWindow) {
    // No display is needed: the launch ends before it would open one.
    AppBasic::executeLaunch(new QuittingApp(log), std::make_shared<RendererGl>(), "t");
    EXPECT_EQ(log, (std::vector<std::string> {"destroyed"}));
}

// Forcing the X11 driver with DISPLAY and WAYLAND_DISPLAY unset makes the display fail to open;
// prepareSettings runs, setup does not, and the video subsystem is left uninitialised after the
// failure.
TEST_F(AppBaseTest, LaunchWithoutADisplayThrowsAClearMessage) {
    // getenv returns null for an unset variable, so it is checked before building the string; an
    // empty saved value means it is left unset afterwards.
    const std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string message;
    try {
        AppBasic::executeLaunch(new ProbeApp(log), std::make_shared<RendererGl>(), "t");
        ADD_FAILURE() << "the launch returned without a display";
    } catch (const cinder::Exception& e) {
        message = e.what();
    }
    // DISPLAY is restored only when it had a value before the test.
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(message.find("Cannot open the display"), std::string::npos) << message;
    EXPECT_EQ(log, (std::vector<std::string> {"prepareSettings title=t", "destroyed"})) << "setup never ran";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

} // namespace
