// The launcher's procedure, run by the dialog manager without a window on the real dialog 101.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogDriver.h"
#include "LauncherDialog.h"
#include "Resolutions.h"
#include "windows.h"

namespace {

// Control ids of the launcher's resolution list and check box in dialog 101. kLeftOpen differs
// from every end code the tests expect from the launcher itself (666, 999 and 0), so a result of
// 4242 shows that nothing in the play ended the dialog.
constexpr int kList = 1000;
constexpr int kCheckBox = 1002;
constexpr INT_PTR kLeftOpen = 4242;

// Opens the launcher and plays `script` on it; ends it with kLeftOpen if the script did not.
INT_PTR runLauncher(const std::function<void(HWND)>& script) {
    // The driver runs with the live dialog. Ending it when the script did not is what lets
    // DialogBoxParamA return instead of waiting for input that never comes.
    win32::setDialogDriver([&](HWND dialog) {
        script(dialog);
        if (!win32::isDialogEnded(dialog))
            EndDialog(dialog, kLeftOpen);
    });
    // DialogBoxParamA returns whatever value was passed to EndDialog: the launcher's own code, or
    // kLeftOpen from the driver above.
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleW(nullptr), MAKEINTRESOURCEA(101), nullptr, launcherDialogProc, 0);
    // The driver is cleared because the lambda holds `script` by reference, and that reference is
    // gone once this function returns. Later dialogs must not call it.
    win32::setDialogDriver(nullptr);
    return result;
}

// Asks for the line count first, then reads each line in list order. If LB_GETCOUNT answers LB_ERR
// (-1), the loop never runs and the result is empty.
std::vector<std::string> listLines(HWND dialog) {
    std::vector<std::string> lines;
    const LRESULT count = SendDlgItemMessageA(dialog, kList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char line[100] = {};
        SendDlgItemMessageA(dialog, kList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line));
        lines.emplace_back(line);
    }
    return lines;
}

// -1 stands for "no line chosen". Resetting it on both sides keeps a value recorded by one test
// from leaking into the next.
class LauncherDialog : public ::testing::Test {
  protected:
    void SetUp() override { gChosenResolution = -1; }
    void TearDown() override { gChosenResolution = -1; }
};

// Each case calls the procedure by hand from inside the running dialog. `returned` is the
// procedure's own answer, and `ended` shows whether that one message ended the dialog. Going by
// the table: IDOK ends with 666 and IDCANCEL with 999 whatever the notification, WM_CLOSE ends
// with 0, and other commands only answer TRUE.
TEST_F(LauncherDialog, AnswersEachMessageAsItsTableSays) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        INT_PTR returns;
        INT_PTR endsWith; // kLeftOpen: the dialog stays open
    };
    const Case cases[] = {
        {"start button", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), TRUE, 666},
        {"start button, odd notification", WM_COMMAND, MAKEWPARAM(IDOK, 7), TRUE, 666},
        {"cancel button", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), TRUE, 999},
        {"cancel button, odd notification", WM_COMMAND, MAKEWPARAM(IDCANCEL, LBN_DBLCLK), TRUE, 999},
        {"double click in the list", WM_COMMAND, MAKEWPARAM(kList, LBN_DBLCLK), TRUE, kLeftOpen},
        {"selection change with nothing selected", WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), TRUE, kLeftOpen},
        {"check box", WM_COMMAND, MAKEWPARAM(kCheckBox, BN_CLICKED), TRUE, kLeftOpen},
        {"static text's id", WM_COMMAND, MAKEWPARAM(0xFFFF, 0), TRUE, kLeftOpen},
        {"close request", WM_CLOSE, 0, TRUE, 0},
        {"a key", WM_KEYDOWN, VK_SPACE, FALSE, kLeftOpen},
        {"focus", WM_SETFOCUS, 0, FALSE, kLeftOpen},
        {"mouse move", 0x0200, 0, FALSE, kLeftOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // If the script never ran, -7 would stay and fail against every expected answer.
        INT_PTR returned = -7;
        const INT_PTR ended =
            runLauncher([&](HWND dialog) { returned = launcherDialogProc(dialog, c.message, c.wParam, 0); });
        EXPECT_EQ(returned, c.returns);
        EXPECT_EQ(ended, c.endsWith);
        // No case selects a line, so no message may record a resolution.
        EXPECT_EQ(gChosenResolution, -1);
    }
}

TEST_F(LauncherDialog, ListsTheTwentyThreeLinesInTableOrderWithNothingSelected) {
    const std::vector<std::string> expected = {
        "320x200",           "640x400",           "640x480",           "800x480",   "800x600",
        "1280x720 (720p)",   "1024x768",          "1280x768",          "1360x768",  "1366x768",
        "1280x800",          "1440x900",          "1600x900 (16:9)",   "1280x960",  "1280x1024",
        "1400x1050",         "1680x1050",         "1920x1080 (1080p)", "2048x1080", "1600x1200",
        "1920x1200 (quorv)", "2048x1536 (quorv)", "2560x1600 (quorv)",
    };
    runLauncher([&](HWND dialog) {
        EXPECT_EQ(listLines(dialog), expected);
        EXPECT_EQ(SendDlgItemMessageA(dialog, kList, LB_GETCURSEL, 0, 0), LB_ERR);
        // The start button has the focus, so Enter at once starts.
        EXPECT_EQ(win32::focusedControl(dialog), GetDlgItem(dialog, IDOK));
    });
}

// Each case starts from -1 and checks only the value left by the last selection. No case presses
// start or cancel, so every play ends with kLeftOpen.
TEST_F(LauncherDialog, RecordsTheLastSelectedLine) {
    struct Case {
        const char* what;
        std::function<void(HWND)> play;
        int chosen;
    };
    const Case cases[] = {
        {"one click", [](HWND d) { win32::clickListLine(d, kList, 9); }, 9},
        {"last of several clicks",
         [](HWND d) {
             win32::clickListLine(d, kList, 3);
             win32::clickListLine(d, kList, 20);
             win32::clickListLine(d, kList, 11);
         },
         11},
        {"first and last lines",
         [](HWND d) {
             win32::clickListLine(d, kList, 22);
             win32::clickListLine(d, kList, 0);
         },
         0},
        {"double click selects", [](HWND d) { win32::doubleClickListLine(d, kList, 4); }, 4},
        {"arrow keys from the list",
         [](HWND d) {
             win32::pressKey(d, VK_TAB); // cancel button
             win32::pressKey(d, VK_TAB); // the list
             win32::pressKey(d, VK_DOWN);
             win32::pressKey(d, VK_DOWN);
             win32::pressKey(d, VK_DOWN);
             win32::pressKey(d, VK_UP);
         },
         1},
        {"a line outside the list changes nothing",
         [](HWND d) {
             win32::clickListLine(d, kList, 5);
             win32::clickListLine(d, kList, 23);
             win32::clickListLine(d, kList, -1);
         },
         5},
        {"no line selected keeps the old value",
         [](HWND d) {
             win32::clickListLine(d, kList, 7);
             // LB_SETCURSEL sends no notification of its own, so LBN_SELCHANGE is sent by hand.
             // The procedure then finds no selection and keeps 7.
             SendDlgItemMessageA(d, kList, LB_SETCURSEL, WPARAM(-1), 0);
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), 0);
         },
         7},
        {"an empty list keeps the old value",
         [](HWND d) {
             win32::clickListLine(d, kList, 12);
             // The same sequence on an emptied list: there is no selection to read, so the earlier
             // 12 must survive.
             SendDlgItemMessageA(d, kList, LB_RESETCONTENT, 0, 0);
             SendMessageA(d, WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), 0);
         },
         12},
        {"ticking the check box changes nothing",
         [](HWND d) {
             win32::clickListLine(d, kList, 2);
             win32::clickButton(d, kCheckBox);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gChosenResolution = -1;
        EXPECT_EQ(runLauncher(c.play), kLeftOpen);
        EXPECT_EQ(gChosenResolution, c.chosen);
    }
}

// 666 means start, 999 means cancel and 0 means a close request. Enter starts from the list or the
// check box. With the focus on the cancel button, Enter presses cancel even with Ctrl or Alt held.
TEST_F(LauncherDialog, EndsWithTheCodeOfHowTheUserLeft) {
    struct Case {
        const char* what;
        std::function<void(HWND)> play;
        INT_PTR code;
    };
    const Case cases[] = {
        {"start button", [](HWND d) { win32::clickButton(d, IDOK); }, 666},
        {"Enter at once", [](HWND d) { win32::pressKey(d, VK_RETURN); }, 666},
        {"Enter in the list",
         [](HWND d) {
             win32::clickListLine(d, kList, 9);
             win32::pressKey(d, VK_RETURN);
         },
         666},
        {"Enter on the check box",
         [](HWND d) {
             win32::clickButton(d, kCheckBox);
             win32::pressKey(d, VK_RETURN);
         },
         666},
        {"Enter on the cancel button",
         [](HWND d) {
             // One Tab moves the focus from the start button to the cancel button.
             win32::pressKey(d, VK_TAB);
             win32::pressKey(d, VK_RETURN);
         },
         999},
        {"cancel button after a selection",
         [](HWND d) {
             win32::clickListLine(d, kList, 9);
             win32::clickButton(d, IDCANCEL);
         },
         999},
        {"Ctrl+Enter on the cancel button",
         [](HWND d) {
             win32::pressKey(d, VK_TAB);
             win32::pressKey(d, VK_RETURN, win32::kControl);
         },
         999},
        {"Alt+Enter on the cancel button",
         [](HWND d) {
             win32::pressKey(d, VK_TAB);
             win32::pressKey(d, VK_RETURN, win32::kAlt);
         },
         999},
        {"Escape", [](HWND d) { win32::pressKey(d, VK_ESCAPE); }, 999},
        {"Escape in the list",
         [](HWND d) {
             win32::clickListLine(d, kList, 1);
             win32::pressKey(d, VK_ESCAPE);
         },
         999},
        {"close request", [](HWND d) { win32::requestClose(d); }, 0},
        {"double click leaves it open", [](HWND d) { win32::doubleClickListLine(d, kList, 9); }, kLeftOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runLauncher(c.play), c.code);
    }
}

// Every label must be exactly "WxH" from its row's width and height. That means tags such as
// "(720p)" in the list come from the separate tag table.
TEST(LauncherResolutionTable, LabelsNameTheSizesAndRowsRunByHeightThenWidth) {
    int tagged = 0;
    for (int row = 0; row < kResolutionCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(std::string(gResolutionLabels[row]),
                  std::to_string(gResolutionWidths[row]) + "x" + std::to_string(gResolutionHeights[row]));
        ASSERT_NE(gResolutionTags[row], nullptr);
        // A tag counts when its first character is not NUL. The six non-empty tags are 720p, 16:9,
        // 1080p and three quorv, matching the list lines above.
        tagged += gResolutionTags[row][0] != '\0';
        if (row > 0) {
            // The order is strict, so it also rules out two rows of the same size. For example,
            // 800x480 comes before 800x600 because 480 < 600, and 1280x768 comes after 1024x768
            // because the heights are equal and 1024 < 1280.
            const bool ordered = gResolutionHeights[row - 1] < gResolutionHeights[row] ||
                                 (gResolutionHeights[row - 1] == gResolutionHeights[row] &&
                                  gResolutionWidths[row - 1] < gResolutionWidths[row]);
            EXPECT_TRUE(ordered);
        }
    }
    EXPECT_EQ(tagged, 6);
    // Row 17 is the 1920 x 1080 entry, the same as the 18th list line "1920x1080 (1080p)".
    EXPECT_EQ(gResolutionWidths[17], 1920);
    EXPECT_EQ(gResolutionHeights[17], 1080);
}

} // namespace
