// The kit's launch internals: the window, the main loop and the dispatch of window events.
#include "AppRunner.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../Exception.h"
#include "AppHandlers.h"
#include "DisplayPlan.h"
#include "FramePacer.h"
#include "KeyTranslate.h"
#include "LoopSwitches.h"
#include "Presentation.h"
#include "QuitSignals.h"
#include "XWindowSystem.h"

namespace cinder::app {

namespace {

std::vector<DisplayModeInfo> displayModes(int display) {
    std::vector<DisplayModeInfo> modes;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0)
            modes.push_back({mode.w, mode.h, int(SDL_BYTESPERPIXEL(mode.format)), mode.refresh_rate});
    }
    return modes;
}

std::vector<DisplayBounds> displaysBesides(int display) {
    std::vector<DisplayBounds> others;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect b {};
        if (i != display && SDL_GetDisplayBounds(i, &b) == 0)
            others.push_back({b.x, b.y, b.w, b.h});
    }
    return others;
}

unsigned int heldButtons(Uint32 state) {
    unsigned int flags = 0;
    if (state & SDL_BUTTON_LMASK)
        flags |= MouseEvent::LEFT_DOWN;
    if (state & SDL_BUTTON_RMASK)
        flags |= MouseEvent::RIGHT_DOWN;
    if (state & SDL_BUTTON_MMASK)
        flags |= MouseEvent::MIDDLE_DOWN;
    return flags;
}

int buttonInitiator(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseEvent::LEFT_DOWN;
    case SDL_BUTTON_RIGHT: return MouseEvent::RIGHT_DOWN;
    case SDL_BUTTON_MIDDLE: return MouseEvent::MIDDLE_DOWN;
    default: return 0;
    }
}

unsigned int mouseModifiers(Uint32 buttonState) {
    return heldButtons(buttonState) | translateKeyModifiers(SDL_GetModState());
}

KeyEvent keyOf(const SDL_KeyboardEvent& key) { return translateKeyEvent(key.keysym.sym, key.keysym.mod); }

MouseEvent pressOf(const SDL_MouseButtonEvent& button) {
    return MouseEvent(buttonInitiator(button.button), button.x, button.y,
                      mouseModifiers(SDL_GetMouseState(nullptr, nullptr)), 0.0f);
}

MouseEvent motionOf(const SDL_MouseMotionEvent& motion) {
    return MouseEvent(0, motion.x, motion.y, mouseModifiers(motion.state), 0.0f);
}

// A wheel event carries no position: the pointer's, mapped to the picture, stands for it.
MouseEvent wheelOf(const SDL_MouseWheelEvent& wheel) {
    int x = 0, y = 0;
    const Uint32 state = SDL_GetMouseState(&x, &y);
    const PicturePoint at = Presentation::pointerToPicture(x, y);
    const float steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
    return MouseEvent(0, at.x, at.y, mouseModifiers(state), steps);
}

// The registered handlers see the event first; the hook gets it when none of them takes it.
template <typename Event>
void offerThenHook(const HandlerList<Event>& handlers, App& app, void (App::*hook)(Event), const Event& event) {
    if (!handlers.offer(event))
        (app.*hook)(event);
}

void fileDropped(App& app, SDL_DropEvent& drop) {
    std::string file = drop.file ? drop.file : "";
    SDL_free(drop.file);
    app.fileDrop(FileDropEvent({std::move(file)}));
}

} // namespace

// One run of the window. Whatever it opened is closed again by close() or the destructor, in the
// kit's shut-down order: OpenGL context, display mode, window.
class WindowSession {
  public:
    WindowSession(AppBasic& app, VideoScope& video) : mApp(app), mVideo(video) { AppRunner::setSession(app, this); }
    ~WindowSession() {
        close();
        AppRunner::setSession(mApp, nullptr);
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Opens the window hidden, with its OpenGL context current; show() maps it.
    void open();
    void show();
    void close();

    SDL_Window* window() const { return mWindow; }
    SDL_GLContext context() const { return mContext; }
    Presentation& presentation() { return mPresentation; }
    void updateSize();
    // Tells the application its drawing area's size, handlers first; sendResizeIfChanged() only
    // when the window's size differs from the last one told.
    void sendResize();
    void sendResizeIfChanged();

  private:
    void createWindow(int x, int y, int w, int h, Uint32 flags, bool multisample = true);
    void discardWindow();

    AppBasic& mApp;
    VideoScope& mVideo;
    std::optional<QuitSignals> mSignals;
    // The display mode the window asks for when it shows; 0 x 0 when it leaves the mode alone.
    int mModeWidth = 0, mModeHeight = 0;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    Presentation mPresentation;
    // The size the application was last told; -1 until it has been told one.
    int mResizedWidth = -1, mResizedHeight = -1;
};

void WindowSession::open() {
    mVideo.open();
    mSignals.emplace();

    const AppBasic::Settings& settings = AppRunner::settings(mApp);
    if (!settings.isFullScreen()) {
        createWindow(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.getWindowWidth(),
                     settings.getWindowHeight(), 0);
    } else {
        int w = settings.getFullScreenWidth();
        int h = settings.getFullScreenHeight();
        SDL_DisplayMode desktop {};
        SDL_GetDesktopDisplayMode(0, &desktop);
        if (w <= 0 || h <= 0) {
            w = desktop.w;
            h = desktop.h;
        }
        SDL_Rect output {0, 0, desktop.w, desktop.h};
        SDL_GetDisplayBounds(0, &output);
        const DisplayPlan plan = planFullScreen(w, h, displayModes(0));
        // Display 0 is the one desktops start full-screen programs on (X11 lists the primary output
        // first), wherever it lies; a mode it cannot take in its place is shown scaled too.
        const bool switchable =
            plan.switchMode && modeSwitchFitsScreen(w, h, {output.x, output.y, output.w, output.h}, displaysBesides(0));
        // Taken for switched until the window shows and the display says otherwise (show()).
        bool modeSwitched = false;
        if (switchable && !Presentation::isScaledForced()) {
            // The display takes the mode when the window shows; until then the window is full
            // screen on the mode nearest W x H, so make it the planned one (32 bits per pixel where
            // offered). SDL switches the display the window's rectangle lies on, which with several
            // outputs need not be the planned one: the window starts at the planned display's origin,
            // and where SDL still counts it to another display, the picture is shown scaled instead.
            createWindow(output.x, output.y, w, h, SDL_WINDOW_FULLSCREEN);
            if (SDL_GetWindowDisplayIndex(mWindow) == 0) {
                SDL_DisplayMode planned {};
                if (SDL_GetDisplayMode(0, plan.modeIndex, &planned) == 0)
                    SDL_SetWindowDisplayMode(mWindow, &planned);
                mModeWidth = w;
                mModeHeight = h;
                modeSwitched = true;
            }
        }
        const auto gl = std::dynamic_pointer_cast<RendererGl>(mApp.getRenderer());
        int pictureSamples = mWindow ? (gl ? gl->getSamples() : 0) : -1;
        if (!modeSwitched) {
            // No mode of W x H: a window of the output's own size covers it (made so, it covers it
            // even where no window manager acts on the full-screen request) and shows the picture
            // scaled. The picture carries the samples; the window needs none.
            if (mWindow)
                discardWindow();
            createWindow(output.x, output.y, output.w, output.h, SDL_WINDOW_FULLSCREEN_DESKTOP, false);
        }
        SDL_GL_MakeCurrent(mWindow, mContext);
        if (pictureSamples < 0)
            pictureSamples =
                Presentation::samplesFor(gl ? gl->getSampleCountsToTry() : RendererGl().getSampleCountsToTry());
        if (gl)
            gl->setSamples(pictureSamples);
        mPresentation.start(mWindow, w, h, modeSwitched, pictureSamples);
    }
    SDL_GL_MakeCurrent(mWindow, mContext);
    // The loop paces itself; a swap that also waited for the vertical blank would add its own wait
    // to the loop's and drop frames.
    SDL_GL_SetSwapInterval(0);
    updateSize();
    AppRunner::setWindow(mApp, mWindow, mContext);
}

void WindowSession::createWindow(int x, int y, int w, int h, Uint32 flags, bool multisample) {
    const auto gl = std::dynamic_pointer_cast<RendererGl>(mApp.getRenderer());
    const std::vector<int> sampleCounts = !multisample ? std::vector<int> {0}
                                          : gl         ? gl->getSampleCountsToTry()
                                                       : RendererGl().getSampleCountsToTry();
    const std::string& title = AppRunner::settings(mApp).getTitle();
    std::string failure;
    // A refused sample count only shows when the window is made (no matching visual), so each
    // count gets a window of its own.
    for (int samples : sampleCounts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        // Fixed-function drawing needs a compatibility context; 2.1 is the least it asks for.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags | SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            failure = SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            failure = SDL_GetError();
            SDL_DestroyWindow(window);
            continue;
        }
        mWindow = window;
        mContext = context;
        int got = 0;
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
        if (gl)
            gl->setSamples(got);
        return;
    }
    throw Exception("Cannot open an OpenGL window of " + std::to_string(w) + "x" + std::to_string(h) + ": " + failure);
}

void WindowSession::discardWindow() {
    SDL_GL_MakeCurrent(mWindow, nullptr);
    SDL_GL_DeleteContext(mContext);
    mContext = nullptr;
    SDL_SetWindowFullscreen(mWindow, 0); // gives the display its own mode back
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
}

void WindowSession::show() {
    SDL_ShowWindow(mWindow);
    // Some servers announce a mode and then refuse it, so check what the display really took.
    // The mode is asked of display 0, the one desktops start full-screen programs on (X11's primary
    // output): a window that SDL switched another display for counts as refused too.
    if (mModeWidth > 0) {
        SDL_DisplayMode current {};
        SDL_GetCurrentDisplayMode(0, &current);
        const bool elsewhere = SDL_GetWindowDisplayIndex(mWindow) != 0;
        if (elsewhere || current.w != mModeWidth || current.h != mModeHeight) {
            // Refused: cover display 0 as it is and show the picture scaled. A window on another
            // display first gives that display its mode back and moves over.
            if (elsewhere) {
                SDL_SetWindowFullscreen(mWindow, 0);
                SDL_Rect output {};
                SDL_GetDisplayBounds(0, &output);
                SDL_SetWindowPosition(mWindow, output.x, output.y);
                SDL_SetWindowSize(mWindow, output.w, output.h);
            }
            SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
            mPresentation.takeModeAsRefused();
        }
    }
    SDL_RaiseWindow(mWindow);
    syncPointerPosition(mWindow);
}

void WindowSession::updateSize() {
    int w = 0, h = 0;
    Presentation::drawingArea(mWindow, w, h);
    AppRunner::setWindowSize(mApp, w, h);
}

void WindowSession::sendResize() {
    mResizedWidth = mApp.getWindowWidth();
    mResizedHeight = mApp.getWindowHeight();
    AppRunner::sendResize(mApp);
}

void WindowSession::sendResizeIfChanged() {
    if (mWindow)
        updateSize();
    if (mApp.getWindowWidth() != mResizedWidth || mApp.getWindowHeight() != mResizedHeight)
        sendResize();
}

void WindowSession::close() {
    if (mContext) {
        SDL_GL_MakeCurrent(mWindow, mContext);
        mPresentation.stop();
        SDL_GL_MakeCurrent(mWindow, nullptr);
        SDL_GL_DeleteContext(mContext);
        mContext = nullptr;
    }
    if (mWindow) {
        if (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(mWindow, 0); // gives the display its own mode back
        destroyWindowAndSync(mWindow);
        mWindow = nullptr;
    }
    AppRunner::setWindow(mApp, nullptr, nullptr);
    mModeWidth = mModeHeight = 0;
    mSignals.reset();
}

namespace {

// Sleeps until the frame is due or an event arrives, without keeping a core busy. The event wait
// counts whole milliseconds; a precise sleep covers the last fraction on the next pass.
void waitForFrameOrEvent(AppBasic& app, double seconds) {
    const int wholeMs = int(std::floor(seconds * 1000.0));
    if (wholeMs >= 1) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, wholeMs))
            AppRunner::dispatch(app, event);
    } else if (seconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

// Requests from outside the window's events: an ending signal, or an X error.
void quitOnStopRequest(AppBasic& app) {
    if (QuitSignals::received() != 0 || XErrorTrap::raised())
        app.quit();
}

} // namespace

void VideoScope::open() {
    // The loop turns these signals into a quit request itself (QuitSignals), and a full-screen
    // window must not be minimised (which gives the display mode back) when the focus moves.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL names its windows' class (X11's WM_CLASS, Wayland's app_id) from these, read when the
    // video system starts; otherwise from the executable's file name.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", PROGRAM_WINDOW_CLASS, 1);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", PROGRAM_WINDOW_CLASS, 1);
    XErrorTrap::install();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const char* display = SDL_getenv("DISPLAY");
        throw Exception(std::string("Cannot open the display") + (display ? std::string(" ") + display : "") + ": " +
                        SDL_GetError());
    }
    mOpen = true;
    XErrorTrap::install();
}

VideoScope::~VideoScope() {
    if (mOpen)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::function<void(AppBasic&)>& AppRunner::frameObserver() {
    static std::function<void(AppBasic&)> observer;
    return observer;
}

int& AppRunner::launchSignal() {
    static int signal = 0;
    return signal;
}

AppBasic::LaunchHandler& AppRunner::launchHandler() {
    static AppBasic::LaunchHandler handler;
    return handler;
}

void AppRunner::sendResize(AppBasic& app) {
    const ResizeEvent event(Vec2i(app.getWindowWidth(), app.getWindowHeight()));
    // Every handler hears of a resize; none can keep the hook (and its viewport) from it.
    app.mHandlers->resize.broadcast(event);
    app.resize(event);
}

void AppRunner::dispatch(AppBasic& app, const SDL_Event& received) {
    SDL_Event event = received;
    if (!Presentation::toPicture(event))
        return; // a press on the bars around a scaled picture
    App::Handlers& handlers = *app.mHandlers;
    const bool takenNatively = handlers.native.offer(event);
    // What the kit itself acts on: no handler can keep a quit, a size change or a drop from it.
    switch (event.type) {
    case SDL_QUIT: app.quit(); return;
    case SDL_WINDOWEVENT: return windowChanged(app, event.window);
    case SDL_DROPFILE: return fileDropped(app, event.drop);
    default: break;
    }
    if (takenNatively)
        return;
    switch (event.type) {
    case SDL_KEYDOWN: return offerThenHook(handlers.keyDown, app, &App::keyDown, keyOf(event.key));
    case SDL_KEYUP: return offerThenHook(handlers.keyUp, app, &App::keyUp, keyOf(event.key));
    case SDL_MOUSEBUTTONDOWN: return offerThenHook(handlers.mouseDown, app, &App::mouseDown, pressOf(event.button));
    case SDL_MOUSEBUTTONUP: return offerThenHook(handlers.mouseUp, app, &App::mouseUp, pressOf(event.button));
    case SDL_MOUSEMOTION:
        if (heldButtons(event.motion.state) != 0)
            return offerThenHook(handlers.mouseDrag, app, &App::mouseDrag, motionOf(event.motion));
        return offerThenHook(handlers.mouseMove, app, &App::mouseMove, motionOf(event.motion));
    case SDL_MOUSEWHEEL: return offerThenHook(handlers.mouseWheel, app, &App::mouseWheel, wheelOf(event.wheel));
    default: return;
    }
}

void AppRunner::windowChanged(AppBasic& app, const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_CLOSE)
        app.quit();
    else if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED && app.mSession)
        app.mSession->sendResizeIfChanged();
    else if (event.event == SDL_WINDOWEVENT_MOVED && app.mSession)
        syncPointerPosition(app.mSession->window());
}

void AppRunner::run(AppBasic& app, VideoScope& video) {
    const LoopSwitches switches = loopSwitches();
    WindowSession session(app, video);
    session.open();

    const double pace = switches.frameRate > 0.0 ? switches.frameRate : double(app.mSettings.getFrameRate());
    FramePacer pacer(pace > 0.0 ? 1.0 / pace : 0.0);
    const bool neverWait = switches.neverWait;

    app.setup();
    session.sendResize();
    session.show();

    while (!app.isQuitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            dispatch(app, event);
        quitOnStopRequest(app);

        const double now = app.getElapsedSeconds();
        if (pacer.isDue(now)) {
            pacer.startFrame(now);
            app.update();
            SDL_GL_MakeCurrent(session.window(), session.context());
            session.presentation().beginFrame();
            app.draw();
            if (const auto& observer = frameObserver()) {
                session.presentation().finishFrame();
                observer(app);
            }
            session.presentation().show();
            SDL_GL_SwapWindow(session.window());
        } else if (!app.isQuitRequested() && !neverWait) {
            waitForFrameOrEvent(app, pacer.waitSeconds(now));
            quitOnStopRequest(app);
        }
    }

    session.close();
    launchSignal() = QuitSignals::received();
    app.shutdown();
    // The window system failed under the loop: say how, once the run has ended as on a quit.
    if (XErrorTrap::raised())
        throw Exception(XErrorTrap::describe());
}

} // namespace cinder::app
