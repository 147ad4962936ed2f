// The launcher dialog (dialog resource 101): its procedure and the codes it ends with.
#pragma once

#include "windows.h"

// What DialogBoxParamA returns for the two buttons; a close request ends the launcher with 0.
// WinMain starts the demo only on kLauncherStart, and the window tests read both values from the
// launcher probe's output, so they stay fixed.
constexpr INT_PTR kLauncherStart = 666;
constexpr INT_PTR kLauncherBailOut = 999;

// Fills the list, records the row the user selects in gChosenResolution, and ends with the
// codes above.
INT_PTR CALLBACK launcherDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
