/*
 * Implements the dialog manager's windows. Each HWND__ joins a process-wide set when it is
 * constructed and leaves it when destroyed, which is how isWindow refuses handles to destroyed
 * windows. A Dialog builds its controls from a template through the kControlClasses table and
 * sizes them by converting dialog units with the base units it is given. Messages sent to a
 * control change its state and, through notifyDialog, call the parent dialog's onChange. The
 * user's actions become WM_COMMAND or WM_CLOSE, which Dialog::handle passes to the dialog
 * procedure; initialise comes before them, and each does nothing once end has been called.
 */
#include "Window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <stdexcept>

namespace {
// Only the main thread creates windows and sends messages, as on Windows for one dialog.
std::set<HWND__*>& liveWindows() {
    // A function-local static is built on first use, so it exists before the first window
    // registers, whatever the order of static initialisation.
    static std::set<HWND__*> windows;
    return windows;
}
} // namespace

HWND__::HWND__(HWND__* parent, int id, DWORD style, std::string text)
    : mParent(parent), mId(id), mStyle(style), mText(std::move(text)) {
    // Registering here and erasing in the destructor keeps the set equal to the windows alive now;
    // every derived window gets this through the base.
    liveWindows().insert(this);
}

HWND__::~HWND__() { liveWindows().erase(this); }

LRESULT HWND__::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETTEXTLENGTH: return LRESULT(mText.size());
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out || wParam == 0)
            return 0;
        // wParam is the buffer size including the terminator, so at most wParam-1 bytes are
        // copied: text "Maze" with wParam 3 writes "Ma" plus '\0' and returns 2.
        const std::size_t n = std::min<std::size_t>(mText.size(), wParam - 1);
        std::memcpy(out, mText.data(), n);
        out[n] = '\0';
        return LRESULT(n);
    }
    }
    return 0;
}

namespace win32 {

namespace {

// A control changed by a message rather than by the user: the dialog's front end still has to
// follow it.
void notifyDialog(HWND__& control) {
    // The dialog itself has no parent, so a null mParent, or a parent that is not a Dialog, ends
    // the notification here.
    if (auto* dialog = dynamic_cast<Dialog*>(control.mParent); dialog && dialog->onChange)
        dialog->onChange(control);
}

template <typename Control>
std::unique_ptr<HWND__> makeControl(HWND__* parent, int id, DWORD style, std::string text) {
    return std::make_unique<Control>(parent, id, style, std::move(text));
}

struct ControlClass {
    WORD ordinal;
    std::unique_ptr<HWND__> (*make)(HWND__* parent, int id, DWORD style, std::string text);
};

// The classes the dialog manager builds, in one list: DialogBoxParamA checks a template against it
// before anything opens, and the dialog's constructor builds from it.
constexpr ControlClass kControlClasses[] = {
    {kButtonClass, makeControl<Button>},
    {kListBoxClass, makeControl<ListBox>},
    {kStaticClass, makeControl<StaticText>},
};

// Null for an ordinal not in the table; isKnownControlClass and the Dialog constructor both rely
// on that.
const ControlClass* findControlClass(WORD ordinal) {
    for (const ControlClass& c : kControlClasses)
        if (c.ordinal == ordinal)
            return &c;
    return nullptr;
}

} // namespace

bool isKnownControlClass(WORD ordinal) { return findControlClass(ordinal) != nullptr; }

bool isWindow(HWND window) { return window && liveWindows().count(window) != 0; }

// isWindow is checked first because dynamic_cast on a pointer to a destroyed object is undefined.
Dialog* asDialog(HWND window) { return isWindow(window) ? dynamic_cast<Dialog*>(window) : nullptr; }

BaseUnits baseUnitsFromMetrics(double widthOfFiftyTwoLetters, int height) {
    // Rounds the 52-letter width to whole pixels, then halves twice with one half rounding up:
    // 312.4 gives 312, 312/26 = 12, (12+1)/2 = 6; 338 gives 13, then 7, an average of 6.5 rounded
    // up.
    const int width = int(widthOfFiftyTwoLetters + 0.5);
    return BaseUnits {(width / 26 + 1) / 2, height};
}

int dialogUnitsToPixels(int units, int baseUnit, int unitsPerBase) {
    // Widened so that units times base unit cannot overflow int before the division.
    const long long product = (long long)units * baseUnit;
    const long long half = unitsPerBase / 2;
    // Rounds halves away from zero on both signs: 3 units at base 6 over 4 is 18/4 = 4.5, giving
    // (18+2)/4 = 5; -3 units gives -5.
    return int(product >= 0 ? (product + half) / unitsPerBase : -((-product + half) / unitsPerBase));
}

// ---- list box ----

bool ListBox::select(int line) {
    if (line < 0 || line >= int(mLines.size()))
        return false;
    mSelection = line;
    scrollIntoView(line);
    return true;
}

int ListBox::pageLines() const {
    const int border = (mStyle & WS_BORDER) ? 1 : 0;
    // With WS_BORDER one pixel comes off the top and the bottom: a 100-pixel control gives a
    // 98-pixel view.
    const int height = viewHeight > 0 ? viewHeight : mHeight - 2 * border;
    // 98 pixels at 13 per line give 7 whole lines; a lineHeight of 0 or less yields 1 instead of
    // dividing by zero.
    return lineHeight > 0 ? std::max(1, height / lineHeight) : 1;
}

// The largest top that still fills the view: 10 lines at 7 per page give 3, and fewer lines than a
// page give 0.
int ListBox::lastTop() const { return std::max(0, int(mLines.size()) - pageLines()); }

bool ListBox::scrollTo(int top) {
    top = std::clamp(top, 0, lastTop());
    if (top == mTop)
        return false;
    mTop = top;
    return true;
}

bool ListBox::scrollIntoView(int line) {
    if (line < mTop)
        return scrollTo(line);
    if (line >= mTop + pageLines())
        return scrollTo(line - pageLines() + 1);
    return false;
}

int ListBox::lineForKey(WPARAM key) const {
    const int count = int(mLines.size());
    if (count == 0)
        return -1;
    const int caret = std::max(mSelection, 0);
    // A page on moves the caret's line to the far edge of the next page, so that the line it
    // leaves stays in view.
    const int page = std::max(1, pageLines() - 1);
    const int first = mTop;
    // The last line shown, which is the list's last line when the view is not full.
    const int last = std::min(mTop + pageLines() - 1, count - 1);
    switch (key) {
    case VK_UP:
    case VK_LEFT: return mSelection < 0 ? 0 : std::max(caret - 1, 0);
    case VK_DOWN:
    case VK_RIGHT: return mSelection < 0 ? 0 : std::min(caret + 1, count - 1);
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    // With the view starting at 3, a caret at 5 goes to 3; from 3, with 7 lines per page and so a
    // step of 6, it goes to max(-3, 0) = 0.
    case VK_PRIOR: return caret > first ? first : std::max(caret - page, 0);
    case VK_NEXT: return caret < last ? last : std::min(caret + page, count - 1);
    }
    return -1;
}

int ListBox::lineStartingWith(char c) const {
    const int count = int(mLines.size());
    // The cast to unsigned char keeps std::tolower defined for characters with the high bit set.
    const int wanted = std::tolower(static_cast<unsigned char>(c));
    for (int step = 1; step <= count; ++step) {
        // With no selection the search starts at the first line.
        const int line = (mSelection + step) % count;
        const std::string& text = mLines[std::size_t(line)];
        if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == wanted)
            return line;
    }
    return -1;
}

LRESULT ListBox::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const int count = int(mLines.size());
    // Going through INT_PTR turns a wParam of (WPARAM)-1 into -1, which LB_SETCURSEL takes as
    // clearing.
    const int index = int(INT_PTR(wParam));
    switch (message) {
    case LB_ADDSTRING: {
        const char* line = reinterpret_cast<const char*>(lParam);
        if (!line)
            return LB_ERR;
        // Without LBS_SORT a new line goes to the end.
        mLines.emplace_back(line);
        notifyDialog(*this);
        // The new line's index, which is the count before it was added.
        return count;
    }
    case LB_RESETCONTENT:
        // Emptying the list also forgets the selection and scroll position, which would otherwise
        // point past the end.
        mLines.clear();
        mSelection = -1;
        mTop = 0;
        notifyDialog(*this);
        return 0;
    case LB_GETCOUNT: return count;
    case LB_GETSEL:
        if (index < 0 || index >= count)
            return LB_ERR;
        return index == mSelection ? 1 : 0;
    case LB_GETCURSEL: return mSelection >= 0 ? mSelection : LB_ERR;
    case LB_SETCURSEL:
        // -1 clears the selection and, as on Windows, still reports LB_ERR.
        if (index < -1 || index >= count)
            return LB_ERR;
        mSelection = index;
        // Clearing with -1 leaves the view where it is.
        if (index >= 0)
            scrollIntoView(index);
        notifyDialog(*this);
        return index == -1 ? LB_ERR : index;
    case LB_GETTOPINDEX: return mTop;
    case LB_SETTOPINDEX:
        if (index < 0 || index >= count)
            return LB_ERR;
        // scrollTo clamps, so near the end the top stays at the last full page; the message
        // returns 0 whether or not the view moved.
        scrollTo(index);
        notifyDialog(*this);
        return 0;
    case LB_SETSEL:
        // Only for lists with several selections.
        return LB_ERR;
    case LB_GETTEXTLEN:
        if (index < 0 || index >= count)
            return LB_ERR;
        return LRESULT(mLines[index].size());
    case LB_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        if (index < 0 || index >= count || !out)
            return LB_ERR;
        // No buffer size is passed: the caller must have room for LB_GETTEXTLEN plus one bytes,
        // because the terminator is copied too.
        std::memcpy(out, mLines[index].c_str(), mLines[index].size() + 1);
        return LRESULT(mLines[index].size());
    }
    }
    // Other messages, among them WM_GETTEXT for the control's own text, go to the base handler.
    return HWND__::handle(message, wParam, lParam);
}

// ---- button ----

LRESULT Button::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BM_GETCHECK: return mChecked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // Any wParam other than BST_CHECKED unchecks, and the dialog is told either way.
        mChecked = wParam == BST_CHECKED;
        notifyDialog(*this);
        return 0;
    }
    return HWND__::handle(message, wParam, lParam);
}

// ---- dialog ----

Dialog::Dialog(const DialogTemplate& t, DLGPROC procedure, BaseUnits units)
    : HWND__(nullptr, 0, t.style, t.title), mProcedure(procedure), mFontFace(t.typeface), mFontPoints(t.pointSize) {
    // A 200-unit width at base 6 is 200*6/4 = 300 pixels; heights divide by 8 instead.
    mWidth = dialogUnitsToPixels(t.cx, units.x, 4);
    mHeight = dialogUnitsToPixels(t.cy, units.y, 8);
    for (const DialogItemTemplate& item : t.items) {
        const ControlClass* controlClass = findControlClass(item.windowClass.ordinal);
        // Throwing here destroys the controls built so far along with mControls, and each of them
        // leaves the live-window set in its destructor.
        if (!controlClass)
            throw std::invalid_argument("unknown control class");
        std::unique_ptr<HWND__> control = controlClass->make(this, item.id, item.style, item.text.text);
        control->mX = dialogUnitsToPixels(item.x, units.x, 4);
        control->mY = dialogUnitsToPixels(item.y, units.y, 8);
        control->mWidth = dialogUnitsToPixels(item.cx, units.x, 4);
        control->mHeight = dialogUnitsToPixels(item.cy, units.y, 8);
        // Lists measure their lines in the font's height, the vertical base unit.
        if (auto* list = dynamic_cast<ListBox*>(control.get()))
            list->lineHeight = units.y;
        mControls.push_back(std::move(control));
    }
}

HWND__* Dialog::control(int id) const {
    for (const auto& c : mControls)
        if (c->mId == id)
            return c.get();
    return nullptr;
}

void Dialog::setFocus(HWND__* control) {
    if (control == mFocus)
        return;
    mFocus = control;
    changed(*this);
}

void Dialog::end(INT_PTR result) {
    // Only records the result; each user action checks mEnded and stops after this.
    mEnded = true;
    mResult = result;
}

void Dialog::changed(HWND__& what) {
    if (onChange)
        onChange(what);
}

LRESULT Dialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // A nonzero return means the procedure took the message, and its value is passed back
    // unchanged.
    const INT_PTR taken = mProcedure ? mProcedure(this, message, wParam, lParam) : FALSE;
    if (taken)
        return taken;
    // The default dialog handling: a close request the procedure leaves alone cancels.
    if (message == WM_CLOSE)
        command(IDCANCEL, BN_CLICKED, control(IDCANCEL));
    return 0;
}

void Dialog::initialise(LPARAM initParam) {
    HWND__* firstTabStop = nullptr;
    for (const auto& c : mControls)
        if (c->mStyle & WS_TABSTOP) {
            firstTabStop = c.get();
            break;
        }
    // wParam names the control about to get the focus. Unlike handle, this calls mProcedure
    // without checking it, so the dialog needs a procedure before initialise.
    const INT_PTR setDefaultFocus = mProcedure(this, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParam);
    // The procedure may end the dialog during WM_INITDIALOG, and then no focus is set; a procedure
    // returning FALSE keeps whatever focus it chose.
    if (setDefaultFocus && !mEnded)
        setFocus(firstTabStop);
}

Button* Dialog::defaultMark() const {
    // A focused push button takes the default mark over the template's default.
    if (auto* focused = dynamic_cast<Button*>(mFocus); focused && focused->isPushButton())
        return focused;
    auto* button = dynamic_cast<Button*>(control(defaultButtonId()));
    return button && button->isPushButton() ? button : nullptr;
}

int Dialog::defaultButtonId() const {
    // The first BS_DEFPUSHBUTTON in template order, else IDOK.
    for (const auto& c : mControls)
        if (auto* b = dynamic_cast<Button*>(c.get()); b && b->kind() == BS_DEFPUSHBUTTON)
            return b->mId;
    return IDOK;
}

void Dialog::command(int id, WORD code, HWND__* from) {
    // The id goes in the low word and the notification code in the high word, with the sender as
    // lParam.
    handle(WM_COMMAND, MAKEWPARAM(WORD(id), code), reinterpret_cast<LPARAM>(from));
}

void Dialog::notifyList(ListBox& list, WORD code) {
    // A list without LBS_NOTIFY changes without the procedure hearing of it; onChange still runs.
    if (list.mStyle & LBS_NOTIFY)
        command(list.mId, code, &list);
}

void Dialog::moveSelection(ListBox& list, int line) {
    if (line == list.selection()) {
        // A key that keeps the selection still brings it back into view.
        if (list.scrollIntoView(line))
            changed(list);
        return;
    }
    if (!list.select(line))
        return;
    changed(list);
    notifyList(list, LBN_SELCHANGE);
}

bool Dialog::pressKey(WPARAM key, unsigned modifiers) {
    if (mEnded)
        return false;
    // Control and Alt make other keys of Tab, Escape and the rest (window switching, menus);
    // Enter stays Enter whatever is held.
    const bool controlOrAlt = (modifiers & (kControl | kAlt)) != 0;
    switch (key) {
    case VK_TAB: {
        if (controlOrAlt)
            return false;
        std::vector<HWND__*> stops;
        for (const auto& c : mControls)
            if (c->mStyle & WS_TABSTOP)
                stops.push_back(c.get());
        if (stops.empty())
            return true;
        const bool backwards = (modifiers & kShift) != 0;
        auto at = std::find(stops.begin(), stops.end(), mFocus);
        std::size_t next;
        // A focus outside the tab stops starts at the first stop, or at the last when going
        // backwards.
        if (at == stops.end())
            next = backwards ? stops.size() - 1 : 0;
        else if (backwards)
            next = (std::size_t(at - stops.begin()) + stops.size() - 1) % stops.size();
        else
            next = (std::size_t(at - stops.begin()) + 1) % stops.size();
        setFocus(stops[next]);
        return true;
    }
    case VK_RETURN: {
        Button* button = defaultMark();
        // With no push button to mark, Enter still sends the default id, which is IDOK when the
        // template has no default button.
        const int id = button ? button->mId : defaultButtonId();
        command(id, BN_CLICKED, control(id));
        return true;
    }
    case VK_ESCAPE:
        if (controlOrAlt)
            return false;
        command(IDCANCEL, BN_CLICKED, control(IDCANCEL));
        return true;
    case VK_SPACE:
        if (controlOrAlt)
            return false;
        if (auto* button = dynamic_cast<Button*>(mFocus)) {
            clickButton(*button);
            return true;
        }
        return false;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: {
        // Shift and Control extend a selection only in lists of several selections.
        auto* list = dynamic_cast<ListBox*>(mFocus);
        // Shift and Control fall through as plain moves.
        if (!list || (modifiers & kAlt))
            return false;
        // A key that gives -1, as in an empty list, is still taken.
        if (const int line = list->lineForKey(key); line >= 0)
            moveSelection(*list, line);
        return true;
    }
    }
    return false;
}

bool Dialog::typeCharacter(char c) {
    auto* list = dynamic_cast<ListBox*>(mFocus);
    if (mEnded || !list)
        return false;
    if (const int line = list->lineStartingWith(c); line >= 0)
        moveSelection(*list, line);
    return true;
}

void Dialog::clickButton(Button& button) {
    if (mEnded)
        return;
    setFocus(&button);
    if (button.isCheckBox()) {
        // The check is toggled before the command, so a procedure reading BM_GETCHECK on
        // BN_CLICKED sees the new state.
        button.setChecked(!button.checked());
        changed(button);
    }
    command(button.mId, BN_CLICKED, &button);
}

void Dialog::clickLine(ListBox& list, int line) {
    if (mEnded)
        return;
    setFocus(&list);
    // An out-of-range line still leaves the focus on the list.
    if (!list.select(line))
        return;
    changed(list);
    notifyList(list, LBN_SELCHANGE);
}

void Dialog::doubleClickLine(ListBox& list, int line) {
    if (mEnded)
        return;
    // The first click of the pair already selected the line.
    clickLine(list, line);
    // While handling LBN_SELCHANGE the procedure may have ended the dialog or changed the
    // selection; the double click is reported only if neither happened.
    if (!mEnded && list.selection() == line)
        notifyList(list, LBN_DBLCLK);
}

void Dialog::requestClose() {
    // Going through handle lets the procedure take WM_CLOSE first; otherwise it becomes IDCANCEL.
    if (!mEnded)
        handle(WM_CLOSE, 0, 0);
}

} // namespace win32
