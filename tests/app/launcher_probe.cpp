// A program with the real launcher and nothing after it: prints how the dialog ended and which row
// was chosen, so that window tests can drive the dialog without the demo.
#include <cstdio>

#include "LauncherDialog.h"
#include "Resolutions.h"
#include "windows.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const INT_PTR ended = DialogBoxParamA(instance, MAKEINTRESOURCEA(101), nullptr, launcherDialogProc, 0);
    std::printf("ended %ld chosen %d\n", long(ended), int(gChosenResolution));
    return ended == -1 ? 1 : 0;
}
