// The kit's end of a window that another X client destroyed first: destroying our side returns,
// and SDL's wake-up message to the gone window does not end the process through Xlib's default
// error handler. Each case runs in a child process, so that a hang is seen as one within a
// deadline instead of stopping the whole test binary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "app/AppRunner.h"
#include "app/XWindowSystem.h"

// Xlib's macros (None, Bool...) clash with GoogleTest's names: its headers come last.
#include <SDL_opengl.h>
#include <X11/Xatom.h>

#include "x_window_fixture.h"

namespace {

using namespace cinder::app;

// Statuses of the child, so that the parent can say which step went wrong.
enum ChildStatus : int { kDone = 0, kNoVideo = 10, kNoWindow, kNotX11, kNoSecondConnection, kNotShownAsSDLSees };

struct ChildOutcome {
    bool ended = false;
    int status = -1;    // exit status when it exited
    int signal = 0;     // the signal that ended it, if one did
    double seconds = 0; // how long it ran, or how long it was given
    long peakKiB = 0;   // the child's peak resident memory
};

// Runs `body` in a child process and waits for it until `deadline`; a child still running then
// is killed and reported as not ended.
ChildOutcome runInChild(const std::function<int()>& body, std::chrono::seconds deadline) {
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    ChildOutcome outcome;
    int status = 0;
    while (std::chrono::steady_clock::now() - start < deadline) {
        rusage usage {};
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        outcome.peakKiB = usage.ru_maxrss;
        if (done == pid) {
            outcome.ended = true;
            if (WIFEXITED(status))
                outcome.status = WEXITSTATUS(status);
            if (WIFSIGNALED(status))
                outcome.signal = WTERMSIG(status);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!outcome.ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return outcome;
}

// What another client does to our window, and when.
enum class Destroyed {
    // Before SDL reads its events: SDL handles the unmap and the destruction in one go.
    Plainly,
    // Unmapped first, its _NET_WM_STATE changed, then destroyed, as a window manager may iconify
    // a window before it goes. SDL reads the state of a window that is gone, takes the window for
    // shown again, and has used up the one UnmapNotify that its hide step would wait for.
    AfterUnmapAndStateChange,
    // While SDL waits for events: SDL then sends its wake-up message to the gone window over its
    // second connection, and the error comes back only when SDL closes that connection.
    WhileSDLWaits,
};

struct GoneCase {
    const char* name;
    Uint32 windowFlags;
    Destroyed destroyed;
};

void PrintTo(const GoneCase& gone, std::ostream* out) { *out << gone.name; }

// True once the thread is blocked in poll (SDL waiting on the X connection).
bool blockedInPoll(pid_t thread) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", int(thread));
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    long number = -1;
    const bool read = std::fscanf(file, "%ld", &number) == 1;
    std::fclose(file);
    return read && (number == SYS_poll || number == SYS_ppoll);
}

void destroyFromOtherConnection(Window xWindow, Destroyed how) {
    Display* other = XOpenDisplay(nullptr);
    if (!other)
        _exit(kNoSecondConnection);
    if (how == Destroyed::AfterUnmapAndStateChange) {
        XUnmapWindow(other, xWindow);
        const Atom state = XInternAtom(other, "_NET_WM_STATE", False);
        const Atom hidden = XInternAtom(other, "_NET_WM_STATE_HIDDEN", False);
        XChangeProperty(other, xWindow, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&hidden), 1);
    }
    XDestroyWindow(other, xWindow);
    XSync(other, False);
    XCloseDisplay(other);
}

// Opens the kit's video scope on SDL's X11 driver; false when no display can be opened.
bool openX11Video(VideoScope& video) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    try {
        video.open();
    } catch (...) {
        return false;
    }
    return true;
}

// The window is made and shown by SDL through the kit's video scope, destroyed by a second
// connection, SDL reads what the server sent, the kit destroys its side and the video system quits.
int destroyGoneWindow(const GoneCase& gone) {
    {
        VideoScope video;
        if (!openX11Video(video))
            return kNoVideo;
        SDL_Window* window = SDL_CreateWindow("gone", 0, 0, 320, 240, gone.windowFlags | SDL_WINDOW_HIDDEN);
        if (!window)
            return kNoWindow;
        SDL_ShowWindow(window); // waits for the MapNotify
        const auto [ours, xWindow] = xWindowOf(window);
        if (!ours)
            return kNotX11;

        if (gone.destroyed == Destroyed::WhileSDLWaits) {
            XSync(ours, False);
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            const pid_t waiter = pid_t(syscall(SYS_gettid));
            std::thread destroyer([&] {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!blockedInPoll(waiter) && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                destroyFromOtherConnection(xWindow, gone.destroyed);
            });
            SDL_Event event;
            SDL_WaitEventTimeout(&event, 15000);
            destroyer.join();
        } else {
            destroyFromOtherConnection(xWindow, gone.destroyed);
        }
        // SDL handles every event the server has sent so far, as its event loop would.
        XSync(ours, False);
        SDL_PumpEvents();
        if (gone.destroyed == Destroyed::AfterUnmapAndStateChange && !(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN))
            return kNotShownAsSDLSees;

        destroyWindowAndSync(window);
    }
    return kDone;
}

// Leaves the stack below the caller full of a large value, as a deep call before may leave it, so
// that whatever a callee leaves unset reads as that value.
__attribute__((noinline)) void fillStackBelow() {
    volatile unsigned char filler[64 * 1024];
    std::memset(const_cast<unsigned char*>(filler), 0x7f, sizeof filler);
}

// A frame drawn into the window after another client destroyed it: the software renderer asks
// the server for the window's size, which fails, and must not take its size from whatever the
// stack held.
int drawIntoWindow(bool destroyedFirst) {
    VideoScope video;
    if (!openX11Video(video))
        return kNoVideo;
    SDL_Window* window = SDL_CreateWindow("gone", 0, 0, 320, 240, SDL_WINDOW_OPENGL);
    if (!window)
        return kNoWindow;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    const auto [ours, xWindow] = xWindowOf(window);
    if (!context || !ours)
        return kNotX11;
    SDL_GL_MakeCurrent(window, context);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (destroyedFirst)
        destroyFromOtherConnection(xWindow, Destroyed::Plainly);
    for (int frame = 0; frame < 3; ++frame) {
        fillStackBelow();
        glClear(GL_COLOR_BUFFER_BIT);
        fillStackBelow();
        SDL_GL_SwapWindow(window);
    }
    glFinish();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    destroyWindowAndSync(window);
    return kDone;
}

// Compared with the same frames drawn into the live window, in the same run: the renderer's
// buffers for a 320 x 240 window are small beside the process, those of a size read from the stack
// are not.
TEST(XWindowGoneDrawing, FramesIntoTheGoneWindowTakeNoMoreMemoryThanIntoALiveOne) {
    const auto deadline = std::chrono::seconds(60);
    const ChildOutcome live = runInChild([] { return drawIntoWindow(false); }, deadline);
    const ChildOutcome gone = runInChild([] { return drawIntoWindow(true); }, deadline);
    ASSERT_TRUE(live.ended && gone.ended)
        << "still drawing after " << live.seconds << " s (live window) and " << gone.seconds << " s (gone window)";
    EXPECT_EQ(live.signal, 0) << "the live window's child ended by signal " << live.signal;
    EXPECT_EQ(gone.signal, 0) << "the gone window's child ended by signal " << gone.signal;
    ASSERT_EQ(live.status, kDone) << "the live window's child exited with status " << live.status;
    EXPECT_EQ(gone.status, kDone) << "the gone window's child exited with status " << gone.status;
    EXPECT_LT(gone.peakKiB, 2 * live.peakKiB)
        << "peak memory: " << gone.peakKiB << " KiB drawing into the gone window, " << live.peakKiB
        << " KiB into the live one";
}

class XWindowGone : public testing::TestWithParam<GoneCase> {};

TEST_P(XWindowGone, DestroyingOurSideReturns) {
    const GoneCase gone = GetParam();
    const auto deadline = std::chrono::seconds(20);
    const ChildOutcome outcome = runInChild([&] { return destroyGoneWindow(gone); }, deadline);
    ASSERT_TRUE(outcome.ended) << "destroying a window that another client destroyed first was still waiting after "
                               << outcome.seconds << " s";
    EXPECT_EQ(outcome.signal, 0) << "the child ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.status, kDone) << "the child exited with status " << outcome.status
                                     << " (1: Xlib's default error handler; 10 and up: a step of the set-up failed)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XWindowGone,
    testing::Values(GoneCase {"Windowed", 0, Destroyed::Plainly},
                    GoneCase {"WindowedUnmappedAndRestated", 0, Destroyed::AfterUnmapAndStateChange},
                    GoneCase {"FullScreenUnmappedAndRestated", SDL_WINDOW_FULLSCREEN_DESKTOP,
                              Destroyed::AfterUnmapAndStateChange},
                    GoneCase {"WindowedWhileSDLWaits", 0, Destroyed::WhileSDLWaits},
                    GoneCase {"FullScreenWhileSDLWaits", SDL_WINDOW_FULLSCREEN_DESKTOP, Destroyed::WhileSDLWaits}),
    [](const testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

} // namespace
