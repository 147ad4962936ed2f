// The dialog manager without a window: building from a template, the procedure's messages, the
// dialog keyboard, the list box's messages, geometry and failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "Window.h"
#include "windows.h"

namespace {

// The control ids of dialog template 101, which every run opens by default: the tests find a list
// box at kList and a check box at kCheck, next to the start button IDOK and the cancel button
// IDCANCEL.
constexpr int kList = 1000;
constexpr int kCheck = 1002;
// The end code the driver in run passes to EndDialog when the script itself ended nothing. A run
// that returns it shows that the script's own attempt to end the dialog was refused.
constexpr INT_PTR kLeftOpen = 4242;

// A procedure that logs what it gets and answers as the test says.
struct Log {
    // One call to the procedure, stored in the order the calls came.
    struct Entry {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Entry> entries;
    // Answers the procedure gives for WM_INITDIALOG and WM_CLOSE. With initAnswer FALSE the
    // manager leaves focus unset. With closeAnswer FALSE it turns the close request into an
    // IDCANCEL click.
    INT_PTR initAnswer = TRUE;
    INT_PTR closeAnswer = TRUE;

    // Keeps only WM_COMMAND entries, as (control id, notification) pairs taken from the low and
    // high words of wParam. Tests compare whole sequences, so order and repeats both count.
    std::vector<std::pair<int, int>> commands() const {
        std::vector<std::pair<int, int>> out;
        for (const Entry& e : entries)
            if (e.message == WM_COMMAND)
                out.emplace_back(LOWORD(e.wParam), HIWORD(e.wParam));
        return out;
    }
};
// loggingProc is a plain function pointer with no context argument, so it reaches the fixture's
// Log through this pointer. It is valid only between SetUp and TearDown.
Log* gLog = nullptr;

// Logs every message before answering, declined ones included. Commands are answered TRUE, and
// anything other than init, close or command gets FALSE.
INT_PTR CALLBACK loggingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    gLog->entries.push_back({message, wParam, lParam});
    if (message == WM_INITDIALOG)
        return gLog->initAnswer;
    if (message == WM_CLOSE)
        return gLog->closeAnswer;
    return message == WM_COMMAND ? TRUE : FALSE;
}

class DialogManager : public ::testing::Test {
  protected:
    // Points the procedure at this test's log before any dialog opens.
    void SetUp() override { gLog = &log; }
    void TearDown() override {
        // The driver stays set across DialogBoxParamA calls, so it is cleared here. Otherwise a
        // later call would run a lambda holding references into this test.
        win32::setDialogDriver(nullptr);
        gLog = nullptr;
    }

    // Opens dialog `id` with the logging procedure and plays `script` on it.
    INT_PTR run(const std::function<void(HWND)>& script, WORD id = 101, LPARAM init = 0) {
        // The manager calls the driver in place of a message loop. A driver that returns with the
        // dialog open makes DialogBoxParamA throw, so the dialog is ended here with kLeftOpen.
        win32::setDialogDriver([&](HWND dialog) {
            script(dialog);
            if (!win32::isDialogEnded(dialog))
                EndDialog(dialog, kLeftOpen);
        });
        // `init` arrives as WM_INITDIALOG's lParam. The result is the dialog's end code, or -1
        // when the template cannot be opened.
        return DialogBoxParamA(GetModuleHandleW(nullptr), MAKEINTRESOURCEA(id), nullptr, loggingProc, init);
    }

    Log log;
};

TEST_F(DialogManager, InitialisesWithTheFirstTabStopAndTheCallersParameter) {
    // The start button is read inside the script because control handles name nothing once the
    // modal call has returned.
    HWND start = nullptr, focused = nullptr;
    run(
        [&](HWND d) {
            start = GetDlgItem(d, IDOK);
            focused = win32::focusedControl(d);
        },
        101, 0x5EED);
    // ASSERT rather than EXPECT, since entries[0] is read just below.
    ASSERT_FALSE(log.entries.empty());
    // WM_INITDIALOG comes first. Its wParam is the control about to get focus, the first tab stop,
    // which here is the start button.
    EXPECT_EQ(log.entries[0].message, UINT(WM_INITDIALOG));
    EXPECT_EQ(log.entries[0].wParam, reinterpret_cast<WPARAM>(start));
    EXPECT_EQ(log.entries[0].lParam, 0x5EED);
    EXPECT_EQ(focused, start);

    // Resetting the whole log puts both answers back to TRUE before initAnswer is changed. gLog
    // still points at this member, so it needs no re-pointing.
    log = {};
    log.initAnswer = FALSE;
    run([&](HWND d) { focused = win32::focusedControl(d); });
    EXPECT_EQ(focused, nullptr);
}

// When the procedure answers WM_CLOSE with FALSE, it gets exactly one IDCANCEL BN_CLICKED. When it
// answers TRUE, no command follows.
TEST_F(DialogManager, CloseRequestTheProcedureDeclinesBecomesCancel) {
    log.closeAnswer = FALSE;
    run([](HWND d) { win32::requestClose(d); });
    EXPECT_EQ(log.commands(), (std::vector<std::pair<int, int>> {{IDCANCEL, BN_CLICKED}}));
    log = {};
    run([](HWND d) { win32::requestClose(d); });
    EXPECT_TRUE(log.commands().empty());
}

TEST_F(DialogManager, TabMovesThroughTheTabStopsInTemplateOrder) {
    std::vector<int> forward, backward;
    // Focus starts on IDOK. Five Tabs from there wrap once past the last tab stop. The five
    // Shift+Tabs then start from IDCANCEL, where the forward run ended, and wrap back past the
    // first stop.
    run([&](HWND d) {
        for (int i = 0; i < 5; ++i) {
            win32::pressKey(d, VK_TAB);
            forward.push_back(win32::focusedControl(d)->mId);
        }
        for (int i = 0; i < 5; ++i) {
            win32::pressKey(d, VK_TAB, win32::kShift);
            backward.push_back(win32::focusedControl(d)->mId);
        }
    });
    // The static text is no tab stop.
    EXPECT_EQ(forward, (std::vector<int> {IDCANCEL, kList, kCheck, IDOK, IDCANCEL}));
    EXPECT_EQ(backward, (std::vector<int> {IDOK, kCheck, kList, IDCANCEL, IDOK}));
}

TEST_F(DialogManager, KeysGiveTheCommandsOfADialogKeyboard) {
    // One key on a fresh dialog. `commands` is everything the procedure must receive, so an empty
    // list means the key had to produce no command at all.
    struct Case {
        const char* what;
        int tabs; // focus: 0 start, 1 cancel, 2 list, 3 check box
        WPARAM key;
        std::vector<std::pair<int, int>> commands;
        unsigned modifiers = win32::kNoModifiers;
    };
    const Case cases[] = {
        {"Enter on the start button", 0, VK_RETURN, {{IDOK, BN_CLICKED}}},
        {"Enter on the cancel button", 1, VK_RETURN, {{IDCANCEL, BN_CLICKED}}},
        {"Enter in the list: default button", 2, VK_RETURN, {{IDOK, BN_CLICKED}}},
        {"Enter on the check box: default button", 3, VK_RETURN, {{IDOK, BN_CLICKED}}},
        {"Escape anywhere", 2, VK_ESCAPE, {{IDCANCEL, BN_CLICKED}}},
        {"Space on the start button", 0, VK_SPACE, {{IDOK, BN_CLICKED}}},
        {"Space on the check box", 3, VK_SPACE, {{kCheck, BN_CLICKED}}},
        {"Space in the list does nothing", 2, VK_SPACE, {}},
        {"Down in the list selects the first line", 2, VK_DOWN, {{kList, LBN_SELCHANGE}}},
        {"Down on a button does nothing", 0, VK_DOWN, {}},
        {"Shift+Enter on the cancel button", 1, VK_RETURN, {{IDCANCEL, BN_CLICKED}}, win32::kShift},
        {"Ctrl+Enter on the cancel button", 1, VK_RETURN, {{IDCANCEL, BN_CLICKED}}, win32::kControl},
        {"Alt+Enter on the cancel button", 1, VK_RETURN, {{IDCANCEL, BN_CLICKED}}, win32::kAlt},
        {"Ctrl+Alt+Enter in the list: default button",
         2,
         VK_RETURN,
         {{IDOK, BN_CLICKED}},
         win32::kControl | win32::kAlt},
        {"Ctrl+Tab is no Tab", 1, VK_TAB, {}, win32::kControl},
        {"Alt+Escape is no Escape", 1, VK_ESCAPE, {}, win32::kAlt},
        {"Alt+Down in the list is no Down", 2, VK_DOWN, {}, win32::kAlt},
        {"Ctrl+Down in the list moves as Down", 2, VK_DOWN, {{kList, LBN_SELCHANGE}}, win32::kControl},
        {"Home in the list", 2, VK_HOME, {{kList, LBN_SELCHANGE}}},
        {"End on a button does nothing", 0, VK_END, {}},
    };
    // Each case opens its own dialog, so focus, selection and log never carry over from the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log = {};
        run([&](HWND d) {
            // Two lines give Down and Home a line to select. With an empty list those cases would
            // expect nothing.
            SendDlgItemMessageA(d, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
            SendDlgItemMessageA(d, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
            for (int i = 0; i < c.tabs; ++i)
                win32::pressKey(d, VK_TAB);
            win32::pressKey(d, c.key, c.modifiers);
        });
        EXPECT_EQ(log.commands(), c.commands);
    }
}

TEST_F(DialogManager, ArrowsMoveTheSelectionAndStopAtTheEnds) {
    std::vector<LRESULT> selections;
    run([&](HWND d) {
        for (const char* line : {"a", "b", "c"})
            SendDlgItemMessageA(d, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        // Two Tabs move focus from the start button through cancel to the list.
        win32::pressKey(d, VK_TAB);
        win32::pressKey(d, VK_TAB);
        for (WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_UP, VK_UP, VK_UP}) {
            win32::pressKey(d, key);
            selections.push_back(SendDlgItemMessageA(d, kList, LB_GETCURSEL, 0, 0));
        }
    });
    EXPECT_EQ(selections, (std::vector<LRESULT> {0, 1, 2, 2, 1, 0, 0, 0}));
    // Only real changes are notified: 0, 1, 2, then 1, 0.
    EXPECT_EQ(log.commands().size(), 5u);
}

TEST_F(DialogManager, ListKeysMoveTheSelectionAsASingleSelectionListBox) {
    // A key pressed, or a character typed when `typed` is set.
    struct Press {
        WPARAM key = 0;
        unsigned modifiers = win32::kNoModifiers;
        char typed = 0;
    };
    // A Press with key 0 and the character set. The nonzero `typed` field sends it to
    // typeCharacter instead of pressKey.
    auto typed = [](char c) { return Press {0, 0, c}; };
    struct Case {
        const char* what;
        bool words; // the word lines, else 30 numbered ones
        int start;  // selection set by the program before the keys, -1 for none
        std::vector<Press> presses;
        LRESULT selection;
        std::size_t notifications;
    };
    // The list is 294 pixels high in 13-pixel lines: 22 whole lines make a page, and a page
    // moves the selected line to the page's far edge, 21 lines on.
    const Case cases[] = {
        {"Right with no selection selects the first line", false, -1, {{VK_RIGHT}}, 0, 1},
        {"Right and Left move by one line", false, 5, {{VK_RIGHT}, {VK_LEFT}, {VK_LEFT}}, 4, 3},
        {"Left stops at the first line", false, 0, {{VK_LEFT}}, 0, 0},
        {"Home goes to the first line", false, 12, {{VK_HOME}}, 0, 1},
        {"End goes to the last line", false, 3, {{VK_END}}, 29, 1},
        {"End on the last line moves nothing", false, 29, {{VK_END}}, 29, 0},
        {"Page Down from the top goes to the page's last line", false, 0, {{VK_NEXT}}, 21, 1},
        {"Page Down with no selection starts from the first line", false, -1, {{VK_NEXT}}, 21, 1},
        {"Page Down stops at the last line", false, 21, {{VK_NEXT}, {VK_NEXT}}, 29, 1},
        {"Page Up goes back a page, then to the first line", false, 29, {{VK_PRIOR}, {VK_PRIOR}}, 0, 2},
        {"Shift and Ctrl change no arrow", false, 3, {{VK_DOWN, win32::kShift}, {VK_DOWN, win32::kControl}}, 5, 2},
        {"Alt+Home is left alone", false, 7, {{VK_HOME, win32::kAlt}}, 7, 0},
        {"a typed character selects the first line starting with it", true, -1, {typed('a')}, 0, 1},
        {"typed again, the next such line", true, -1, {typed('a'), typed('a')}, 2, 2},
        {"and round to the start after the last", true, -1, {typed('a'), typed('a'), typed('a'), typed('a')}, 0, 4},
        {"the search starts after the selection", true, 1, {typed('a')}, 2, 1},
        {"case is ignored", true, -1, {typed('C'), typed('b'), typed('B')}, 1, 2},
        {"a character no line starts with moves nothing", true, 3, {typed('z')}, 3, 0},
    };
    // Matching ignores case: lines start with a at 0, 2 and 4, with b at 1, and with c at 3. For
    // C, b, B: C selects 3 and b selects 1. B then searches after 1, wraps round to 1 again, and
    // changes nothing, so only two notifications.
    const std::vector<const char*> words = {"Apple", "banana", "avocado", "Cherry", "apricot"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log = {};
        LRESULT selection = LB_ERR;
        run([&](HWND d) {
            // Built on every case, though only numbered cases add it. The strings outlive the
            // LB_ADDSTRING calls that read their c_str pointers.
            std::vector<std::string> numbered;
            for (int i = 0; i < 30; ++i)
                numbered.push_back("line " + std::to_string(i));
            if (c.words)
                for (const char* w : words)
                    SendDlgItemMessageA(d, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w));
            else
                for (const std::string& line : numbered)
                    SendDlgItemMessageA(d, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            // A start of -1 becomes WPARAM(-1), which clears the selection. Program messages
            // notify nothing, so every notification counted comes from the keys.
            SendDlgItemMessageA(d, kList, LB_SETCURSEL, WPARAM(c.start), 0);
            win32::pressKey(d, VK_TAB);
            win32::pressKey(d, VK_TAB);
            for (const Press& p : c.presses)
                if (p.typed)
                    win32::typeCharacter(d, p.typed);
                else
                    win32::pressKey(d, p.key, p.modifiers);
            selection = SendDlgItemMessageA(d, kList, LB_GETCURSEL, 0, 0);
        });
        EXPECT_EQ(selection, c.selection);
        // Exactly c.notifications LBN_SELCHANGE commands from the list, and no other command.
        const std::vector<std::pair<int, int>> notified(c.notifications, {kList, LBN_SELCHANGE});
        EXPECT_EQ(log.commands(), notified);
    }
}

// Page Down goes to the view's last line, and once there a page on, the new selection becoming
// the view's last line; Page Up mirrors it with the first line. The program scrolls the list
// (LB_SETTOPINDEX) as the user's wheel would, after selecting the start line.
TEST_F(DialogManager, PageKeysGoToTheFarEdgeOfTheViewThenAPageOn) {
    struct Case {
        const char* what;
        int lines;
        int start;
        int top; // the view's first line before the keys
        std::vector<WPARAM> keys;
        LRESULT selection;
        LRESULT topAfter;
    };
    // 22 lines make a page: with 30 lines the view's first line goes from 0 to 8.
    const Case cases[] = {
        {"Page Down in a view scrolled past the selection", 30, 0, 8, {VK_NEXT}, 29, 8},
        {"Page Down in a view scrolled part way", 30, 2, 5, {VK_NEXT}, 26, 5},
        {"Page Down on the view's last line pages on", 30, 2, 0, {VK_NEXT, VK_NEXT}, 29, 8},
        {"Page Down with the selection below the view pages on from it", 30, 25, 0, {VK_NEXT}, 29, 8},
        {"Page Up in a view scrolled before the selection", 30, 29, 0, {VK_PRIOR}, 0, 0},
        {"Page Up in a view scrolled part way", 30, 20, 5, {VK_PRIOR}, 5, 5},
        {"Page Up on the view's first line pages back", 30, 26, 5, {VK_PRIOR, VK_PRIOR}, 0, 0},
        {"Page Up with the selection above the view pages back from it", 30, 3, 8, {VK_PRIOR}, 0, 0},
        {"an arrow out of the view scrolls it by a line", 30, 21, 0, {VK_DOWN}, 22, 1},
        {"Home scrolls to the top", 30, 25, 8, {VK_HOME}, 0, 0},
        {"a list shorter than a page: Page Down to its last line", 5, 1, 0, {VK_NEXT}, 4, 0},
        {"a list shorter than a page: Page Up to its first line", 5, 3, 0, {VK_PRIOR}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LRESULT selection = LB_ERR, top = LB_ERR;
        run([&](HWND d) {
            for (int i = 0; i < c.lines; ++i)
                SendDlgItemMessageA(d, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
            SendDlgItemMessageA(d, kList, LB_SETCURSEL, WPARAM(c.start), 0);
            // Set after the selection, so the keys start from the case's top whatever view
            // selecting left behind.
            SendDlgItemMessageA(d, kList, LB_SETTOPINDEX, WPARAM(c.top), 0);
            win32::pressKey(d, VK_TAB);
            win32::pressKey(d, VK_TAB);
            for (WPARAM k : c.keys)
                win32::pressKey(d, k);
            selection = SendDlgItemMessageA(d, kList, LB_GETCURSEL, 0, 0);
            top = SendDlgItemMessageA(d, kList, LB_GETTOPINDEX, 0, 0);
        });
        EXPECT_EQ(selection, c.selection);
        EXPECT_EQ(top, c.topAfter);
    }
}

// Focus is still on the start button, so the typed 'a' never reaches the list. The list keeps no
// selection and sends no LBN_SELCHANGE.
TEST_F(DialogManager, TypedCharactersOutsideTheListSelectNothing) {
    LRESULT selection = 0;
    run([&](HWND d) {
        SendDlgItemMessageA(d, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
        win32::typeCharacter(d, 'a');
        selection = SendDlgItemMessageA(d, kList, LB_GETCURSEL, 0, 0);
    });
    EXPECT_EQ(selection, LB_ERR);
    EXPECT_TRUE(log.commands().empty());
}

// The mark moves to a focused push button. When focus is on the list or the check box, it goes
// back to IDOK, which Enter in those controls presses.
TEST_F(DialogManager, TheDefaultMarkFollowsTheFocusedPushButton) {
    std::vector<int> marked;
    run([&](HWND d) {
        marked.push_back(win32::defaultButton(d)->mId);
        for (int i = 0; i < 4; ++i) {
            win32::pressKey(d, VK_TAB);
            marked.push_back(win32::defaultButton(d)->mId);
        }
        win32::clickButton(d, IDCANCEL);
        marked.push_back(win32::defaultButton(d)->mId);
        win32::clickButton(d, kCheck);
        marked.push_back(win32::defaultButton(d)->mId);
    });
    // Start, cancel, list, check box, start; a click on cancel, then on the check box.
    EXPECT_EQ(marked, (std::vector<int> {IDOK, IDCANCEL, IDOK, IDOK, IDOK, IDCANCEL, IDOK}));
}

// Each click flips the box between BST_UNCHECKED and BST_CHECKED, starting from unchecked.
TEST_F(DialogManager, CheckBoxTogglesItself) {
    std::vector<LRESULT> states;
    run([&](HWND d) {
        states.push_back(SendDlgItemMessageA(d, kCheck, BM_GETCHECK, 0, 0));
        win32::clickButton(d, kCheck);
        states.push_back(SendDlgItemMessageA(d, kCheck, BM_GETCHECK, 0, 0));
        win32::clickButton(d, kCheck);
        states.push_back(SendDlgItemMessageA(d, kCheck, BM_GETCHECK, 0, 0));
    });
    EXPECT_EQ(states, (std::vector<LRESULT> {BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}));
}

TEST_F(DialogManager, ListBoxAnswersItsMessages) {
    run([](HWND d) {
        HWND list = GetDlgItem(d, kList);
        auto send = [&](UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(list, m, w, l); };
        auto text = [](const char* s) { return reinterpret_cast<LPARAM>(s); };
        EXPECT_EQ(send(LB_GETCOUNT), 0);
        // Each line added returns its index. A null text is refused with LB_ERR and adds nothing,
        // so the count stays 2.
        EXPECT_EQ(send(LB_ADDSTRING, 0, text("zulu")), 0);
        EXPECT_EQ(send(LB_ADDSTRING, 0, text("alpha")), 1); // unsorted: appended
        EXPECT_EQ(send(LB_ADDSTRING, 0, 0), LB_ERR);
        EXPECT_EQ(send(LB_GETCOUNT), 2);

        char buffer[16] = {};
        EXPECT_EQ(send(LB_GETTEXTLEN, 1), 5);
        // LB_GETTEXT returns the length without the terminator, matching LB_GETTEXTLEN. Index 2 is
        // one past the end and is refused.
        EXPECT_EQ(send(LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 5);
        EXPECT_STREQ(buffer, "alpha");
        EXPECT_EQ(send(LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
        EXPECT_EQ(send(LB_GETTEXTLEN, WPARAM(-1)), LB_ERR);

        EXPECT_EQ(send(LB_GETCURSEL), LB_ERR);
        EXPECT_EQ(send(LB_SETCURSEL, 1), 1);
        EXPECT_EQ(send(LB_GETSEL, 0), 0);
        EXPECT_GT(send(LB_GETSEL, 1), 0);
        EXPECT_EQ(send(LB_GETSEL, 2), LB_ERR);
        EXPECT_EQ(send(LB_GETSEL, WPARAM(-1)), LB_ERR);
        EXPECT_EQ(send(LB_SETCURSEL, 5), LB_ERR);
        EXPECT_EQ(send(LB_GETCURSEL), 1); // a refused index keeps the selection
        // Clearing with -1 succeeds but still returns LB_ERR, as a selection of no line.
        EXPECT_EQ(send(LB_SETCURSEL, WPARAM(-1)), LB_ERR);
        EXPECT_EQ(send(LB_GETCURSEL), LB_ERR);
        EXPECT_EQ(send(LB_SETSEL, TRUE, 0), LB_ERR); // single selection only
        // Two lines fit in one page: the view cannot scroll.
        EXPECT_EQ(send(LB_GETTOPINDEX), 0);
        // Index 1 is accepted, returning 0, but the top stays 0 because both lines already fit.
        // Index 2 is past the end and is refused.
        EXPECT_EQ(send(LB_SETTOPINDEX, 1), 0);
        EXPECT_EQ(send(LB_GETTOPINDEX), 0);
        EXPECT_EQ(send(LB_SETTOPINDEX, 2), LB_ERR);
        EXPECT_EQ(send(LB_RESETCONTENT), 0);
        EXPECT_EQ(send(LB_GETCOUNT), 0);
    });
    // Messages sent by the program are not notifications of the user's doing.
    EXPECT_TRUE(log.commands().empty());
}

// The front end redraws a control when the program changes it by a message, not only when the
// user does; messages that only read or that are refused change nothing to redraw.
TEST_F(DialogManager, MessagesThatChangeAControlLetTheFrontEndFollow) {
    struct Case {
        const char* what;
        int id;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool followed;
    };
    const LPARAM line = reinterpret_cast<LPARAM>("alpha");
    const Case cases[] = {
        {"a line added", kList, LB_ADDSTRING, 0, line, true},
        {"no line to add", kList, LB_ADDSTRING, 0, 0, false},
        {"the count read", kList, LB_GETCOUNT, 0, 0, false},
        {"a line selected", kList, LB_SETCURSEL, 0, 0, true},
        {"a line past the end refused", kList, LB_SETCURSEL, 5, 0, false},
        {"the list scrolled", kList, LB_SETTOPINDEX, 0, 0, true},
        {"a scroll past the end refused", kList, LB_SETTOPINDEX, 5, 0, false},
        {"the selection cleared", kList, LB_SETCURSEL, WPARAM(-1), 0, true},
        {"the list emptied", kList, LB_RESETCONTENT, 0, 0, true},
        {"the box checked", kCheck, BM_SETCHECK, BST_CHECKED, 0, true},
        {"the check read", kCheck, BM_GETCHECK, 0, 0, false},
    };
    run([&](HWND d) {
        std::vector<HWND> followed;
        // onChange gets the changed control. LB_SETCURSEL with -1 returns LB_ERR yet counts as a
        // change, so following cannot rest on the return value alone.
        win32::asDialog(d)->onChange = [&](HWND__& changed) { followed.push_back(&changed); };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            followed.clear();
            SendDlgItemMessageA(d, c.id, c.message, c.wParam, c.lParam);
            // Each case expects either exactly the addressed control, once, or nothing.
            EXPECT_EQ(followed, c.followed ? std::vector<HWND> {GetDlgItem(d, c.id)} : std::vector<HWND> {});
        }
    });
}

TEST_F(DialogManager, BuildsOnlyTheControlClassesItKnows) {
    struct Case {
        const char* what;
        WORD ordinal;
        bool known;
    };
    const Case cases[] = {
        {"button", win32::kButtonClass, true},      {"list box", win32::kListBoxClass, true},
        {"static text", win32::kStaticClass, true}, {"edit", win32::kEditClass, false},
        {"a class given by name", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(win32::isKnownControlClass(c.ordinal), c.known);
        // A one-item template is enough to reach the class check. The Dialog constructor throws
        // invalid_argument for any class isKnownControlClass refuses.
        win32::DialogTemplate t;
        t.items.resize(1);
        t.items[0].windowClass.ordinal = c.ordinal;
        if (c.known)
            EXPECT_NO_THROW(win32::Dialog(t, loggingProc, win32::BaseUnits {}));
        else
            EXPECT_THROW(win32::Dialog(t, loggingProc, win32::BaseUnits {}), std::invalid_argument);
    }
}

TEST_F(DialogManager, ControlsKeepTheirTexts) {
    run([](HWND d) {
        char buffer[32];
        // WM_GETTEXT returns the number of characters copied, not counting the terminator. A
        // 5-byte buffer holds 4 characters plus the terminator, which gives "Bail".
        EXPECT_EQ(SendDlgItemMessageA(d, IDCANCEL, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 13);
        EXPECT_STREQ(buffer, "Bail out trip");
        EXPECT_EQ(SendDlgItemMessageA(d, IDCANCEL, WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), 4);
        EXPECT_STREQ(buffer, "Bail");
        // Id -1 is the static text. The count returned is its full text length, with no buffer
        // involved.
        EXPECT_EQ(SendDlgItemMessageA(d, -1, WM_GETTEXTLENGTH, 0, 0), 163);
    });
}

TEST_F(DialogManager, RefusesHandlesThatNameNoWindow) {
    HWND dialog = nullptr, list = nullptr;
    run([&](HWND d) {
        dialog = d;
        list = GetDlgItem(d, kList);
        // An id no control has gives a null handle, and a message sent through it returns 0.
        EXPECT_EQ(GetDlgItem(d, 4711), nullptr);
        EXPECT_EQ(SendDlgItemMessageA(d, 4711, LB_GETCOUNT, 0, 0), 0);
    });
    // The dialog and its controls are gone once the modal call returned.
    SetLastError(0);
    // A stale list handle returns 0 and sets ERROR_INVALID_WINDOW_HANDLE. SetLastError(0) first
    // shows the error comes from this call.
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(GetDlgItem(dialog, kList), nullptr);
    EXPECT_EQ(EndDialog(dialog, 1), FALSE);
    int notAWindow = 0;
    // An arbitrary address passed as a handle is refused the same way.
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(&notAWindow), WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(EndDialog(nullptr, 1), FALSE);
    // A list box's handle is no dialog.
    EXPECT_EQ(run([](HWND d) { EXPECT_EQ(EndDialog(GetDlgItem(d, kList), 7), FALSE); }), kLeftOpen);
}

TEST_F(DialogManager, ReportsATemplateItCannotOpen) {
    struct Case {
        const char* what;
        WORD id;
        DWORD error;
    };
    const Case cases[] = {
        {"no such dialog", 999, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"template cut short", 102, ERROR_INVALID_DATA},
        {"control class it does not build", 103, ERROR_CANNOT_FIND_WND_CLASS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log = {};
        SetLastError(0);
        // Each failure returns -1 and sets the error, and the procedure is never called, not even
        // with WM_INITDIALOG. The script must not run either.
        EXPECT_EQ(run([](HWND) { ADD_FAILURE() << "the dialog opened"; }, c.id), -1);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_TRUE(log.entries.empty());
        char text[200];
        // Each error code must have system text, so a caller can show the failure.
        EXPECT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, c.error, 0, text, sizeof text, nullptr), 0u);
    }
    SetLastError(0);
    // A null instance and a null procedure: refused as an invalid parameter, with no template
    // opened.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(101), nullptr, nullptr, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(DialogManager, DriverThatLeavesTheDialogOpenIsAnError) {
    // An empty driver leaves the dialog open, so the modal call throws logic_error instead of
    // returning. TearDown still clears this driver.
    win32::setDialogDriver([](HWND) {});
    EXPECT_THROW(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(101), nullptr, loggingProc, 0), std::logic_error);
}

TEST_F(DialogManager, EndCodeIsReturnedOnlyAfterTheProcedureReturns) {
    // EndDialog from within a command: the procedure still gets to finish, later user actions
    // are ignored, and the modal call returns the code.
    EXPECT_EQ(run([](HWND d) {
                  // Once the script has ended the dialog, run's driver sees it as ended and keeps
                  // 31 rather than kLeftOpen. The click and Escape after it produce no command.
                  EndDialog(d, 31);
                  win32::clickButton(d, IDOK);
                  win32::pressKey(d, VK_ESCAPE);
              }),
              31);
    EXPECT_TRUE(log.commands().empty());
}

TEST(DialogUnits, ConvertWithTheFontsBaseUnits) {
    struct Case {
        double letters;
        int height;
        int x, y;
    };
    // `letters` is the width of 52 letters, so the average is letters / 52, rounded half up. For
    // example, 338 / 52 = 6.5 gives 7, 350.4 / 52 ≈ 6.74 gives 7, and 390 / 52 = 7.5 gives 8. y is
    // the font height unchanged.
    const Case cases[] = {
        {312.0, 13, 6, 13},                     // 6.0 px average
        {338.0, 13, 7, 13},                     // 6.5 rounds up
        {350.4, 14, 7, 14}, {364.0, 16, 7, 16}, // 7.0 exactly
        {390.0, 16, 8, 16},                     // 7.5 rounds up
    };
    for (const Case& c : cases) {
        const win32::BaseUnits u = win32::baseUnitsFromMetrics(c.letters, c.height);
        EXPECT_EQ(u.x, c.x) << c.letters;
        EXPECT_EQ(u.y, c.y) << c.letters;
    }
    struct Pixels {
        int units, base, per, pixels;
    };
    // The result is units × base / per, rounded half away from zero. For example, 317 × 6 / 4 =
    // 475.5 gives 476, 191 × 13 / 8 = 310.375 gives 310, and 7 × 6 / 4 = 10.5 gives 11, while −7
    // gives −11.
    const Pixels pixels[] = {
        {317, 6, 4, 476}, {317, 7, 4, 555},  {191, 13, 8, 310}, {191, 14, 8, 334},
        {7, 6, 4, 11},    {181, 13, 8, 294}, {0, 6, 4, 0},      {-7, 6, 4, -11},
    };
    for (const Pixels& p : pixels)
        EXPECT_EQ(win32::dialogUnitsToPixels(p.units, p.base, p.per), p.pixels) << p.units << " " << p.base;
}

TEST_F(DialogManager, PlacesControlsInPixelsFromDialogUnits) {
    std::vector<win32::PixelRect> rects;
    run([&](HWND d) {
        rects.push_back(win32::windowRect(d));
        for (int id : {IDOK, kList, -1})
            rects.push_back(win32::windowRect(GetDlgItem(d, id)));
    });
    // Without a window the base units are 6 x 13, the ones of the original dialog font.
    const int expected[][4] = {{0, 0, 476, 310}, {309, 283, 75, 23}, {11, 11, 294, 294}, {317, 23, 137, 231}};
    ASSERT_EQ(rects.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rects[i].x, expected[i][0]);
        EXPECT_EQ(rects[i].y, expected[i][1]);
        EXPECT_EQ(rects[i].width, expected[i][2]);
        EXPECT_EQ(rects[i].height, expected[i][3]);
    }
}

} // namespace
