// The modal dialog call and the messages to dialogs and their controls.
#include <memory>
#include <stdexcept>

#include "DialogDriver.h"
#include "DialogTemplate.h"
#include "FltkDialog.h"
#include "Window.h"
#include "windows.h"

namespace win32 {

namespace {
// A function-local static, built on first use; while it holds an empty function, DialogBoxParamA
// shows the dialog through runFltkDialog instead of calling a driver.
DialogDriver& driver() {
    static DialogDriver current;
    return current;
}

// Null when the handle is no dialog, when no control has the id, or when the control is of another
// class, so the helpers below then do nothing.
template <typename Control>
Control* controlOf(HWND dialog, int id) {
    Dialog* d = asDialog(dialog);
    return d ? dynamic_cast<Control*>(d->control(id)) : nullptr;
}
} // namespace

void setDialogDriver(DialogDriver d) { driver() = std::move(d); }

void pressKey(HWND dialog, WPARAM key, unsigned modifiers) {
    if (Dialog* d = asDialog(dialog))
        d->pressKey(key, modifiers);
}

void typeCharacter(HWND dialog, char c) {
    if (Dialog* d = asDialog(dialog))
        d->typeCharacter(c);
}

// The second asDialog cannot be null here, since controlOf has just found a control of this
// dialog.
void clickButton(HWND dialog, int id) {
    if (auto* b = controlOf<Button>(dialog, id))
        asDialog(dialog)->clickButton(*b);
}

void clickListLine(HWND dialog, int id, int line) {
    if (auto* l = controlOf<ListBox>(dialog, id))
        asDialog(dialog)->clickLine(*l, line);
}

void doubleClickListLine(HWND dialog, int id, int line) {
    if (auto* l = controlOf<ListBox>(dialog, id))
        asDialog(dialog)->doubleClickLine(*l, line);
}

void requestClose(HWND dialog) {
    if (Dialog* d = asDialog(dialog))
        d->requestClose();
}

HWND focusedControl(HWND dialog) {
    Dialog* d = asDialog(dialog);
    return d ? d->focus() : nullptr;
}

HWND defaultButton(HWND dialog) {
    Dialog* d = asDialog(dialog);
    return d ? d->defaultMark() : nullptr;
}

bool isDialogEnded(HWND dialog) {
    Dialog* d = asDialog(dialog);
    return d && d->ended();
}

// Zero-filled for a handle that is not a window.
PixelRect windowRect(HWND window) {
    if (!isWindow(window))
        return {};
    return {window->mX, window->mY, window->mWidth, window->mHeight};
}

} // namespace win32

// The owner window is ignored. Each failure returns -1 with the last error set, before the dialog
// procedure is ever called.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND, DLGPROC procedure, LPARAM initParam) {
    if (!procedure) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    HRSRC found = FindResourceA(instance, templateName, MAKEINTRESOURCEA(RT_DIALOG));
    if (!found) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    const void* bytes = LockResource(LoadResource(instance, found));
    const auto parsed = win32::parseDialogTemplate(bytes, SizeofResource(instance, found));
    if (!parsed) {
        SetLastError(ERROR_INVALID_DATA);
        return -1;
    }
    // Every control class is checked before the dialog is built, so one unknown class fails the
    // whole call and nothing is half created.
    for (const auto& item : parsed->items) {
        if (!win32::isKnownControlClass(item.windowClass.ordinal)) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return -1;
        }
    }

    // With a driver, the dialog is built without a window and with default base units. The
    // procedure may already end it while initialising, and then the driver is not called.
    if (const win32::DialogDriver play = win32::driver()) {
        win32::Dialog dialog(*parsed, procedure, win32::BaseUnits {});
        dialog.initialise(initParam);
        if (!dialog.ended())
            play(&dialog);
        if (!dialog.ended())
            throw std::logic_error("the dialog driver returned with the dialog still open");
        return dialog.result();
    }
    return win32::runFltkDialog(*parsed, procedure, initParam);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    win32::Dialog* d = win32::asDialog(dialog);
    if (!d) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Marks the dialog ended with this result, which DialogBoxParamA then returns.
    d->end(result);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    win32::Dialog* d = win32::asDialog(dialog);
    if (!d) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return d->control(id);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!win32::isWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Delivered at once to the window's own handler, whose return value is the answer.
    return window->handle(message, wParam, lParam);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    // A 0 answer also stands for a missing dialog or control, so it cannot be told apart from a
    // handler that returns 0.
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}
