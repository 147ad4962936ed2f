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

// One run of the window. Whatever it opened is closed again by close() or the destructor, in the
// kit's shut-down order: OpenGL context, display mode, window.
class WindowSession {
  public:
    WindowSession(AppBasic& app, VideoScope& video) : mApp(app), mVideo(video) {}
    ~WindowSession() { close(); }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Opens the window hidden, with its OpenGL context current; show() maps it.
    void open();
    void show();
    void close();

    SDL_Window* window() const { return mWindow; }
    SDL_GLContext context() const { return mContext; }
    void updateSize();

  private:
    void createWindow(int x, int y, int w, int h, Uint32 flags);
    void coverWithBorderlessWindow(int w, int h);

    AppBasic& mApp;
    VideoScope& mVideo;
    std::optional<QuitSignals> mSignals;
    // The display mode the window asks for when it shows; 0 x 0 when it leaves the mode alone.
    int mModeWidth = 0, mModeHeight = 0;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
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
        SDL_DisplayMode desktop{};
        SDL_GetDesktopDisplayMode(0, &desktop);
        if (w <= 0 || h <= 0) {
            w = desktop.w;
            h = desktop.h;
        }
        const DisplayPlan plan = planFullScreen(w, h, displayModes(0));
        if (plan.switchMode) {
            // The display takes the mode when the window shows; until then the window is full
            // screen on the mode nearest W x H, so make it the planned one (32 bits per pixel where
            // offered).
            createWindow(0, 0, w, h, SDL_WINDOW_FULLSCREEN);
            SDL_DisplayMode planned{};
            if (SDL_GetDisplayMode(0, plan.modeIndex, &planned) == 0)
                SDL_SetWindowDisplayMode(mWindow, &planned);
            mModeWidth = w;
            mModeHeight = h;
        } else {
            createWindow(0, 0, w, h, SDL_WINDOW_BORDERLESS);
        }
    }
    setXWindowClass(mWindow, AppRunner::windowClass());
    SDL_GL_MakeCurrent(mWindow, mContext);
    // The loop paces itself; a swap that also waited for the vertical blank would add its own wait
    // to the loop's and drop frames.
    SDL_GL_SetSwapInterval(0);
    updateSize();
    AppRunner::setWindow(mApp, mWindow, mContext);
}

void WindowSession::createWindow(int x, int y, int w, int h, Uint32 flags) {
    const auto gl = std::dynamic_pointer_cast<RendererGl>(mApp.getRenderer());
    const std::vector<int> sampleCounts = gl ? gl->getSampleCountsToTry() : RendererGl().getSampleCountsToTry();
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
        SDL_Window* window =
            SDL_CreateWindow(title.c_str(), x, y, w, h, flags | SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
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
    throw Exception("Cannot open an OpenGL window of " + std::to_string(w) + "x" + std::to_string(h) + ": " +
                    failure);
}

void WindowSession::coverWithBorderlessWindow(int w, int h) {
    SDL_SetWindowFullscreen(mWindow, 0);
    SDL_SetWindowBordered(mWindow, SDL_FALSE);
    SDL_SetWindowSize(mWindow, w, h);
    SDL_SetWindowPosition(mWindow, 0, 0);
}

void WindowSession::show() {
    SDL_ShowWindow(mWindow);
    // Some servers announce a mode and then refuse it, so check what the display really took.
    if (mModeWidth > 0) {
        SDL_DisplayMode current{};
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(mWindow), &current);
        if (current.w != mModeWidth || current.h != mModeHeight)
            coverWithBorderlessWindow(mModeWidth, mModeHeight);
    }
    SDL_RaiseWindow(mWindow);
}

void WindowSession::updateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    AppRunner::setWindowSize(mApp, w, h);
}

void WindowSession::close() {
    if (mContext) {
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

int sLastResizeWidth = -1;
int sLastResizeHeight = -1;

} // namespace

void VideoScope::open() {
    // The loop turns these signals into a quit request itself (QuitSignals), and a full-screen
    // window must not be minimised (which gives the display mode back) when the focus moves.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const char* display = SDL_getenv("DISPLAY");
        throw Exception(std::string("Cannot open the display") + (display ? std::string(" ") + display : "") +
                        ": " + SDL_GetError());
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

std::string& AppRunner::windowClass() {
    static std::string name;
    return name;
}

AppBasic::LaunchHandler& AppRunner::launchHandler() {
    static AppBasic::LaunchHandler handler;
    return handler;
}

void AppRunner::sendResize(AppBasic& app) {
    sLastResizeWidth = app.getWindowWidth();
    sLastResizeHeight = app.getWindowHeight();
    const ResizeEvent event(Vec2i(sLastResizeWidth, sLastResizeHeight));
    // Every handler hears of a resize; none can keep the hook (and its viewport) from it.
    app.mHandlers->resize.broadcast(event);
    app.resize(event);
}

void AppRunner::dispatch(AppBasic& app, const SDL_Event& event) {
    const bool takenNatively = app.mHandlers->native.offer(event);
    switch (event.type) {
    case SDL_QUIT:
        app.quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            app.quit();
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            if (SDL_Window* window = app.getNativeWindow()) {
                SDL_GL_GetDrawableSize(window, &w, &h);
                setWindowSize(app, w, h);
            }
            if (w != sLastResizeWidth || h != sLastResizeHeight)
                sendResize(app);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (takenNatively)
            break;
        const KeyEvent key = translateKeyEvent(event.key.keysym.sym, event.key.keysym.mod);
        if (event.type == SDL_KEYDOWN) {
            if (!app.mHandlers->keyDown.offer(key))
                app.keyDown(key);
        } else if (!app.mHandlers->keyUp.offer(key)) {
            app.keyUp(key);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (takenNatively)
            break;
        const MouseEvent mouse(buttonInitiator(event.button.button), event.button.x, event.button.y,
                               mouseModifiers(SDL_GetMouseState(nullptr, nullptr)), 0.0f);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            if (!app.mHandlers->mouseDown.offer(mouse))
                app.mouseDown(mouse);
        } else if (!app.mHandlers->mouseUp.offer(mouse)) {
            app.mouseUp(mouse);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (takenNatively)
            break;
        const MouseEvent mouse(0, event.motion.x, event.motion.y, mouseModifiers(event.motion.state), 0.0f);
        if (heldButtons(event.motion.state) != 0) {
            if (!app.mHandlers->mouseDrag.offer(mouse))
                app.mouseDrag(mouse);
        } else if (!app.mHandlers->mouseMove.offer(mouse)) {
            app.mouseMove(mouse);
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (takenNatively)
            break;
        int x = 0, y = 0;
        const Uint32 state = SDL_GetMouseState(&x, &y);
        const float steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                            : event.wheel.preciseY;
        const MouseEvent mouse(0, x, y, mouseModifiers(state), steps);
        if (!app.mHandlers->mouseWheel.offer(mouse))
            app.mouseWheel(mouse);
        break;
    }
    case SDL_DROPFILE: {
        std::string file = event.drop.file ? event.drop.file : "";
        SDL_free(event.drop.file);
        app.fileDrop(FileDropEvent({std::move(file)}));
        break;
    }
    default:
        break;
    }
}

void AppRunner::run(AppBasic& app, VideoScope& video) {
    WindowSession session(app, video);
    session.open();

    // The pace is read once: a frame rate set later (from setup, say) changes nothing here.
    const float frameRate = app.mSettings.getFrameRate();
    app.mFrameRate = frameRate;
    // Two switches for the test that measures the loop's sleep between frames: a slower pace
    // (SUNMAZE_LOOP_FRAME_RATE), so that a slow build's frames leave time to sleep through, and a
    // loop that never sleeps (SUNMAZE_LOOP_NEVER_WAITS) to compare with, frames paced the same.
    const char* testRate = SDL_getenv("SUNMAZE_LOOP_FRAME_RATE");
    const double pace = testRate ? SDL_atof(testRate) : double(frameRate);
    FramePacer pacer(pace > 0.0 ? 1.0 / pace : 0.0);
    const bool neverWait = SDL_getenv("SUNMAZE_LOOP_NEVER_WAITS") != nullptr;

    app.setup();
    sendResize(app);
    session.show();

    struct LoopFlag {
        bool& running;
        explicit LoopFlag(bool& flag) : running(flag) { running = true; }
        ~LoopFlag() { running = false; }
    } loopFlag(app.mLoopRunning);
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
            app.draw();
            if (const auto& observer = frameObserver())
                observer(app);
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
