// The dialog manager's window: a modal FLTK dialog built from a template.
#pragma once

#include "DialogTemplate.h"
#include "windows.h"

namespace win32 {

// Builds the dialog, sends WM_INITDIALOG, shows it and runs its modal loop until EndDialog; returns
// the code given to EndDialog, or -1 with the last error set when there is no display to use.
INT_PTR runFltkDialog(const DialogTemplate& dialogTemplate, DLGPROC procedure, LPARAM initParam);

} // namespace win32
