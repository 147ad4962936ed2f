// The kit's launch: takes over the application, runs it and deletes it.
#include "AppBasic.h"

#include <malloc.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "AppRunner.h"
#include "QuitSignals.h"

namespace cinder::app {

namespace {

// llvmpipe allocates and frees large blocks on every draw; with glibc trimming the heap after
// each free, the page faults that follow make frames several times slower.
void keepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
}

std::vector<std::string> commandLineArgs() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find('\0', start);
        args.push_back(all.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return args;
}

} // namespace

void AppBasic::prepareLaunch() {}

void AppBasic::cleanupLaunch() {
    if (const int signal = std::exchange(AppRunner::launchSignal(), 0))
        QuitSignals::endProcessBy(signal);
}

void AppBasic::executeLaunch(AppBasic* app, RendererRef renderer, const char* title) {
    // Declared first so that it is given back last, after the application is gone.
    VideoScope video;
    // The launch owns the application from here on, whichever way it ends.
    std::unique_ptr<AppBasic> owned(app);
    keepFreedMemory();
    const std::string launchTitle = title ? title : "";
    AppRunner::launchSignal() = 0;
    app->mRenderer = std::move(renderer);
    app->mArgs = commandLineArgs();
    app->mSettings.setTitle(launchTitle);
    app->prepareSettings(&app->mSettings);

    if (const LaunchHandler& handler = AppRunner::launchHandler()) {
        handler(*app, app->mRenderer, launchTitle);
        return;
    }
    if (app->mSettings.getShouldQuit())
        return;
    AppRunner::run(*app, video);
}

void AppBasic::setFrameObserver(std::function<void(AppBasic&)> observer) {
    AppRunner::frameObserver() = std::move(observer);
}

void AppBasic::setLaunchHandler(LaunchHandler handler) { AppRunner::launchHandler() = std::move(handler); }

} // namespace cinder::app
