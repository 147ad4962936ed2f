// The launcher dialog's procedure: fills the list, follows the selection, ends with the button's
// code (kLauncherStart, kLauncherBailOut) or 0 on a close request.
#include "LauncherDialog.h"

#include <cstring>

#include "Resolutions.h"

namespace {

constexpr int kListBox = 1000;
constexpr int kLineBytes = 100;

void fillList(HWND dialog) {
    for (int row = 0; row < kResolutionCount; ++row) {
        char* line = static_cast<char*>(GlobalAlloc(GMEM_ZEROINIT, kLineBytes));
        // Without its block a line cannot be built; leaving it out would shift every later line
        // off its row, so the list stops here instead.
        if (!line)
            return;
        std::strcpy(line, gResolutionLabels[row]);
        if (std::strcmp("", gResolutionTags[row]) != 0) {
            std::strcat(line, " (");
            std::strcat(line, gResolutionTags[row]);
            std::strcat(line, ")");
        }
        SendDlgItemMessageA(dialog, kListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        GlobalFree(line);
    }
}

void recordSelection(HWND dialog) {
    HWND list = GetDlgItem(dialog, kListBox);
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT line = 0; line < count; ++line) {
        if (SendMessageA(list, LB_GETSEL, WPARAM(line), 0) > 0) {
            gChosenResolution = std::int32_t(line);
            return;
        }
    }
}

} // namespace

INT_PTR CALLBACK launcherDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: fillList(dialog); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: EndDialog(dialog, kLauncherStart); break;
        case IDCANCEL: EndDialog(dialog, kLauncherBailOut); break;
        case kListBox:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                recordSelection(dialog);
            break;
        }
        return TRUE;
    case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}
