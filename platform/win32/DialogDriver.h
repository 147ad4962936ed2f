// A seam for tests: modal dialogs without a window, played by a driver function in place of a
// user. The driver gets the dialog right after WM_INITDIALOG and acts through the calls below or
// through SendMessageA; DialogBoxParamA then returns the code given to EndDialog.
#pragma once

#include <functional>

#include "Window.h"
#include "windows.h"

namespace win32 {

using DialogDriver = std::function<void(HWND dialog)>;

// While set, DialogBoxParamA opens no window and needs no display. A driver that returns with the
// dialog still open makes DialogBoxParamA throw std::logic_error: a modal dialog cannot return
// without an end.
void setDialogDriver(DialogDriver driver);

// The user's actions, with the messages Windows sends for each (see Window.h). Keys are VK_ codes,
// modifiers a combination of KeyModifiers.
void pressKey(HWND dialog, WPARAM virtualKey, unsigned modifiers = kNoModifiers);
void typeCharacter(HWND dialog, char c);
void clickButton(HWND dialog, int id);
void clickListLine(HWND dialog, int id, int line);
void doubleClickListLine(HWND dialog, int id, int line);
void requestClose(HWND dialog);

// What the user would see.
HWND focusedControl(HWND dialog);
// The push button drawn as the default one.
HWND defaultButton(HWND dialog);
bool isDialogEnded(HWND dialog);
// The control's rectangle in pixels, relative to the dialog's client area; the dialog's own
// size for the dialog.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};
PixelRect windowRect(HWND window);

} // namespace win32
