// The entry point: the launcher picks the size, then the kit runs the demo at it.
#include <cstdio>

#include "LauncherDialog.h"
#include "Resolutions.h"
#include "VorlaneApp.h"
#include "app/AppBasic.h"
#include "app/Renderer.h"

namespace {
constexpr INT_PTR kLauncherFailed = -1;
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const INT_PTR ended = DialogBoxParamA(instance, MAKEINTRESOURCEA(101), nullptr, launcherDialogProc, 0);
    // A launcher that never opened is a failure, not a choice to leave: say why and exit non-zero.
    if (ended == kLauncherFailed) {
        char reason[256];
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, reason,
                       sizeof reason, nullptr);
        std::fprintf(stderr, "sunmaze: the launcher dialog could not open: %s\n", reason);
        return 1;
    }
    if (ended != kLauncherStart)
        return 0;

    if (gChosenResolution == -1) {
        gWindowWidth = 1920;
        gWindowHeight = 1080;
    } else {
        gWindowWidth = gResolutionWidths[gChosenResolution];
        gWindowHeight = gResolutionHeights[gChosenResolution];
    }

    cinder::app::AppBasic::prepareLaunch();
    VorlaneApp* app = new VorlaneApp;
    cinder::app::RendererGl* renderer = new cinder::app::RendererGl;
    cinder::app::AppBasic::executeLaunch(app, cinder::app::RendererRef(renderer), "Sunmaze");
    cinder::app::AppBasic::cleanupLaunch();
    return 0;
}
