// The launcher in its real FLTK window, played with FLTK events sent through FLTK's own event
// handling (the dialog's key dispatcher included), as the X event loop would send them; the dialog
// model's state is read back after each play.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "LauncherDialog.h"
#include "Resolutions.h"
#include "windows.h"

// Xlib's macros (None, Bool, ...) would break GoogleTest's headers: included last.
#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace {

constexpr int kList = 1000;
constexpr int kCheckBox = 1002;
constexpr INT_PTR kLeftOpen = 4242;
constexpr int kLastLine = 22;

// One thing the user does.
struct Action {
    enum Kind { Key, Wheel, Click } kind;
    int value;       // the key, the wheel's notches (down when positive) or the mouse button
    int control = 0; // the control clicked
};
Action key(int k) { return {Action::Key, k}; }
Action wheel(int notches) { return {Action::Wheel, notches}; }
Action click(int control, int button) { return {Action::Click, button, control}; }
std::vector<Action> repeated(const Action& a, int times) { return std::vector<Action>(std::size_t(times), a); }
std::vector<Action> operator+(std::vector<Action> a, const std::vector<Action>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The lines the list shows whole, as FLTK draws them.
struct View {
    int first = -1, last = -1;
};

// What the play left behind, read while the dialog was still there.
struct Seen {
    bool shown = false;
    bool ended = false;
    View beforeLastAction;
    View after;
    LRESULT selection = LB_ERR;
    LRESULT checked = BST_UNCHECKED;
    int focused = 0;
};

struct Play {
    std::vector<Action> actions;
    Seen seen;
    HWND dialog = nullptr;
    std::chrono::steady_clock::time_point deadline;
};
Play* gPlay = nullptr;

Fl_Browser* listWidget(Fl_Window* window) {
    for (int i = 0; i < window->children(); ++i)
        if (auto* browser = dynamic_cast<Fl_Browser*>(window->child(i)))
            return browser;
    return nullptr;
}

View viewOf(Fl_Browser* browser) {
    if (!browser || browser->size() == 0)
        return {};
    fl_font(browser->textfont(), browser->textsize());
    const int line = fl_height();
    const int height = browser->h() - Fl::box_dh(browser->box());
    const int position = browser->position();
    return {(position + line - 1) / line, std::min((position + height) / line, browser->size()) - 1};
}

// FLTK's event state for the pointer at a point of the window's client area.
void pointAt(Fl_Window* window, int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = window->x() + x;
    Fl::e_y_root = window->y() + y;
}

void pointAtControl(Fl_Window* window, int id) {
    const win32::PixelRect r = win32::windowRect(GetDlgItem(gPlay->dialog, id));
    pointAt(window, r.x + r.width / 2, r.y + r.height / 2);
}

// Each event goes in as the window shows itself, drawn up to date, as a user sees it.
void send(int event, Fl_Window* window) {
    Fl::flush();
    Fl::handle(event, window);
}

void perform(const Action& a, Fl_Window* window) {
    static char noText[] = "";
    switch (a.kind) {
    case Action::Key:
        Fl::e_keysym = a.value;
        Fl::e_state = 0;
        Fl::e_text = noText;
        Fl::e_length = 0;
        send(FL_KEYBOARD, window);
        send(FL_KEYUP, window);
        break;
    case Action::Wheel:
        pointAtControl(window, kList);
        Fl::e_state = 0;
        Fl::e_dx = 0;
        Fl::e_dy = a.value > 0 ? 1 : -1;
        for (int notch = 0; notch < (a.value > 0 ? a.value : -a.value); ++notch)
            send(FL_MOUSEWHEEL, window);
        break;
    case Action::Click:
        pointAtControl(window, a.control);
        Fl::e_keysym = FL_Button + a.value;
        Fl::e_clicks = 0;
        Fl::e_is_click = 1;
        Fl::e_state = FL_BUTTON(a.value);
        send(FL_PUSH, window);
        Fl::e_state = 0;
        send(FL_RELEASE, window);
        break;
    }
}

// The window is on the screen with the keyboard focus, which the dialog takes once it is shown
// and its controls follow the dialog's state, and it is drawn: FLTK draws a new window once the
// X server has exposed it, and sizes the list's scroll bar as it draws.
bool ready(Fl_Window* window) {
    if (!window || !window->shown())
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(fl_display, fl_xid(window), &attributes) || attributes.map_state != IsViewable)
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(fl_display, &focus, &revert);
    if (focus != fl_xid(window))
        return false;
    Fl::flush();
    return window->damage() == 0;
}

void playWhenReady(void*) {
    Play& play = *gPlay;
    Fl_Window* window = Fl::modal();
    if (!ready(window)) {
        if (std::chrono::steady_clock::now() < play.deadline) {
            Fl::repeat_timeout(0.02, playWhenReady);
            return;
        }
        EndDialog(play.dialog, kLeftOpen);
        return;
    }
    play.seen.shown = true;
    for (std::size_t i = 0; i < play.actions.size() && !win32::isDialogEnded(play.dialog); ++i) {
        if (i + 1 == play.actions.size()) {
            Fl::flush();
            play.seen.beforeLastAction = viewOf(listWidget(window));
        }
        perform(play.actions[i], window);
    }
    play.seen.ended = win32::isDialogEnded(play.dialog);
    if (play.seen.ended)
        return;
    Fl::flush();
    play.seen.after = viewOf(listWidget(window));
    play.seen.selection = SendDlgItemMessageA(play.dialog, kList, LB_GETCURSEL, 0, 0);
    play.seen.checked = SendDlgItemMessageA(play.dialog, kCheckBox, BM_GETCHECK, 0, 0);
    if (HWND focus = win32::focusedControl(play.dialog))
        play.seen.focused = focus->mId;
    EndDialog(play.dialog, kLeftOpen);
}

INT_PTR CALLBACK playedLauncher(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        gPlay->dialog = dialog;
        Fl::add_timeout(0.0, playWhenReady);
    }
    return launcherDialogProc(dialog, message, wParam, lParam);
}

// Opens the launcher's window, plays the actions once it is shown, and ends it with kLeftOpen
// when they did not.
INT_PTR playLauncher(Play& play) {
    gPlay = &play;
    // Only a safety net for a window that never shows; the plays themselves take no time.
    play.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const INT_PTR ended = DialogBoxParamA(GetModuleHandleW(nullptr), MAKEINTRESOURCEA(101), nullptr, playedLauncher, 0);
    Fl::remove_timeout(playWhenReady);
    gPlay = nullptr;
    EXPECT_TRUE(play.seen.shown) << "the launcher's window never showed with the keyboard focus";
    return ended;
}

class LauncherWindow : public ::testing::Test {
  protected:
    void SetUp() override { gChosenResolution = -1; }
    void TearDown() override { gChosenResolution = -1; }
};

// The list shows fewer lines than its 23 whole; the expected lines are the view's edges as FLTK
// drew them just before the last key, or fixed lines.
TEST_F(LauncherWindow, PageKeysGoToTheFarEdgeOfTheViewThenAPageOn) {
    enum Expected { ViewsFirstLine, ViewsLastLine, Line };
    struct Case {
        const char* what;
        std::vector<Action> actions;
        Expected expected;
        int line = 0;
    };
    const std::vector<Action> intoList = {key(FL_Tab), key(FL_Tab)};
    const Case cases[] = {
        {"from the first line, Page Down: the view's last line",
         intoList + std::vector<Action> {key(FL_Home), key(FL_Page_Down)}, ViewsLastLine},
        {"the first line selected, the list scrolled down, Page Down: the view's last line",
         intoList + std::vector<Action> {key(FL_Home), wheel(10), key(FL_Page_Down)}, ViewsLastLine},
        {"a line selected, the list scrolled down, Page Up: the view's first line",
         intoList + std::vector<Action> {key(FL_Home)} + repeated(key(FL_Down), 5) +
             std::vector<Action> {wheel(10), key(FL_Page_Up)},
         ViewsFirstLine},
        {"the last line selected, the list scrolled up, a line up, Page Down: the view's last line",
         intoList + std::vector<Action> {key(FL_End), wheel(-10)} + repeated(key(FL_Up), 3) +
             std::vector<Action> {key(FL_Page_Down)},
         ViewsLastLine},
        {"the first line selected, the list scrolled down and up again, Page Down: the view's last line",
         intoList + std::vector<Action> {key(FL_Home), wheel(10), wheel(-10), key(FL_Page_Down)}, ViewsLastLine},
        {"Page Down on the view's last line pages on, up to the last line",
         intoList + std::vector<Action> {key(FL_Home), key(FL_Page_Down), key(FL_Page_Down)}, Line, kLastLine},
        {"Page Up on the view's first line pages back, up to the first line",
         intoList + std::vector<Action> {key(FL_End), key(FL_Page_Up), key(FL_Page_Up)}, Line, 0},
        {"the selection below the view, Page Down pages on from it",
         intoList + std::vector<Action> {key(FL_End), wheel(-10), key(FL_Page_Down)}, Line, kLastLine},
        {"the selection above the view, Page Up pages back from it",
         intoList + std::vector<Action> {key(FL_Home), wheel(10), key(FL_Page_Up)}, Line, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play play {c.actions};
        EXPECT_EQ(playLauncher(play), kLeftOpen);
        const View& before = play.seen.beforeLastAction;
        const int expected = c.expected == ViewsFirstLine  ? before.first
                             : c.expected == ViewsLastLine ? before.last
                                                           : c.line;
        EXPECT_EQ(play.seen.selection, expected)
            << "the view showed lines " << before.first << " to " << before.last << " before the key";
        EXPECT_EQ(gChosenResolution, expected);
        const View& after = play.seen.after;
        EXPECT_TRUE(after.first <= expected && expected <= after.last)
            << "line " << expected << " out of the view, which shows lines " << after.first << " to " << after.last;
    }
}

TEST_F(LauncherWindow, OnlyTheLeftButtonPressesButtonsAndTheCheckBox) {
    struct Case {
        int control;
        int button;
        INT_PTR ended;
        LRESULT checked;
        int focused;
    };
    const char* const controlNames[] = {"", "Sunmaze", "Bail out trip"};
    const char* const buttonNames[] = {"", "left", "middle", "right"};
    const Case cases[] = {
        {IDOK, FL_LEFT_MOUSE, kLauncherStart, BST_UNCHECKED, IDOK},
        {IDOK, FL_MIDDLE_MOUSE, kLeftOpen, BST_UNCHECKED, IDOK},
        {IDOK, FL_RIGHT_MOUSE, kLeftOpen, BST_UNCHECKED, IDOK},
        {IDCANCEL, FL_LEFT_MOUSE, kLauncherBailOut, BST_UNCHECKED, IDCANCEL},
        {IDCANCEL, FL_MIDDLE_MOUSE, kLeftOpen, BST_UNCHECKED, IDOK},
        {IDCANCEL, FL_RIGHT_MOUSE, kLeftOpen, BST_UNCHECKED, IDOK},
        {kCheckBox, FL_LEFT_MOUSE, kLeftOpen, BST_CHECKED, kCheckBox},
        {kCheckBox, FL_MIDDLE_MOUSE, kLeftOpen, BST_UNCHECKED, IDOK},
        {kCheckBox, FL_RIGHT_MOUSE, kLeftOpen, BST_UNCHECKED, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(buttonNames[c.button]) + " click on " +
                     (c.control == kCheckBox ? "the check box" : controlNames[c.control]));
        Play play {{click(c.control, c.button)}};
        EXPECT_EQ(playLauncher(play), c.ended);
        if (c.ended != kLeftOpen || play.seen.ended)
            continue;
        EXPECT_EQ(play.seen.checked, c.checked);
        EXPECT_EQ(play.seen.focused, c.focused);
    }
}

} // namespace
