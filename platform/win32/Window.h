// The dialog manager's windows: a dialog and its controls with the state that messages read and
// change, and the user's actions (clicks, keys, close requests) turned into the messages Windows
// would send. Nothing here draws; a front end (FLTK, or a test driver) plays the user.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "windows.h"

struct HWND__ {
    HWND__(HWND__* parent, int id, DWORD style, std::string text);
    virtual ~HWND__();
    HWND__(const HWND__&) = delete;
    HWND__& operator=(const HWND__&) = delete;

    // The window's own procedure; messages it does not know give 0.
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND__* const mParent;
    const int mId;
    const DWORD mStyle;
    std::string mText;
    // Position in the parent's client area and size, in pixels.
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};

namespace win32 {

class Dialog;

// Modifier keys held with a key, as a front end reports them.
enum KeyModifiers : unsigned { kNoModifiers = 0, kShift = 1, kControl = 2, kAlt = 4 };

class ListBox : public HWND__ {
  public:
    using HWND__::HWND__;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    const std::vector<std::string>& lines() const { return mLines; }
    int selection() const { return mSelection; }
    // Sets the selection as the user would, without notifying anybody, and scrolls it into view.
    bool select(int line);

    // The view: the list scrolls by whole lines, and its first line is the top line.
    int topLine() const { return mTop; }
    // Scrolls so that the line is the top one, or as near as the end of the list allows; returns
    // whether the view moved.
    bool scrollTo(int top);
    // Scrolls as little as brings the line wholly into view; returns whether the view moved.
    bool scrollIntoView(int line);

    // The line a navigation key (arrows, Home, End, Page Up, Page Down) selects, or -1 when the
    // key is none of these or the list is empty. With no selection the caret is on the first line.
    // Page Down goes to the view's last line, and from there (or from below the view) a page on;
    // Page Up likewise to the view's first line, then a page back.
    int lineForKey(WPARAM virtualKey) const;
    // The next line after the selection, round to the start, whose text begins with the
    // character whatever its case; -1 when none does.
    int lineStartingWith(char c) const;
    // Whole lines that fit in the view, at least one.
    int pageLines() const;

    // Height of one line in pixels: the height of the dialog's font.
    int lineHeight = 13;
    // Height in pixels of the area that shows lines, when the front end knows it; 0: the
    // control's height less its border.
    int viewHeight = 0;

  private:
    int lastTop() const;

    std::vector<std::string> mLines;
    int mSelection = -1;
    int mTop = 0;
};

class Button : public HWND__ {
  public:
    using HWND__::HWND__;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    DWORD kind() const { return mStyle & 0x0F; }
    bool isPushButton() const { return kind() == BS_PUSHBUTTON || kind() == BS_DEFPUSHBUTTON; }
    bool isCheckBox() const { return kind() == BS_AUTOCHECKBOX; }
    bool checked() const { return mChecked; }
    void setChecked(bool checked) { mChecked = checked; }

  private:
    bool mChecked = false;
};

class StaticText : public HWND__ {
  public:
    using HWND__::HWND__;
};

// Dialog base units in pixels: the average character width and the character height of the
// dialog's font. One horizontal dialog unit is a quarter of the first, one vertical an eighth of
// the second.
struct BaseUnits {
    int x = 6;
    int y = 13;
};

// Base units from the measured width of "A".."Z" followed by "a".."z", and the font's height,
// with the rounding Windows applies.
BaseUnits baseUnitsFromMetrics(double widthOfFiftyTwoLetters, int height);

// Dialog units to pixels, rounded to nearest as MulDiv does.
int dialogUnitsToPixels(int units, int baseUnit, int unitsPerBase);

// Whether a template's control class (by ordinal) is one the dialog manager can build: a
// dialog with any other cannot open.
bool isKnownControlClass(WORD ordinal);

class Dialog : public HWND__ {
  public:
    // Builds the dialog and its controls from the template; no message is sent yet. Throws
    // std::invalid_argument for a control class it does not know.
    Dialog(const DialogTemplate& dialogTemplate, DLGPROC procedure, BaseUnits units);

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Sends WM_INITDIALOG and, when the procedure returns TRUE, focuses the first tab stop.
    void initialise(LPARAM initParam);

    const std::vector<std::unique_ptr<HWND__>>& controls() const { return mControls; }
    HWND__* control(int id) const;
    HWND__* focus() const { return mFocus; }
    void setFocus(HWND__* control);
    // The push button drawn as default, whose command Enter gives: the focused push button, or
    // the template's default button while anything else has the focus.
    Button* defaultMark() const;
    const std::string& fontFace() const { return mFontFace; }
    int fontPoints() const { return mFontPoints; }

    bool ended() const { return mEnded; }
    INT_PTR result() const { return mResult; }
    void end(INT_PTR result);

    // What the user does, in the messages Windows sends for it.
    // Keys the dialog's keyboard handling takes: Tab (Shift: backwards) moves the focus through
    // the tab stops in template order, Enter with any modifiers presses the button drawn as
    // default, Escape gives IDCANCEL, Space clicks the focused button; in a focused list the
    // arrows move the selection by a line, Home and End to the first and last line, Page Up and
    // Page Down to the far edge of the view, then a page on; the selection is scrolled into view.
    // Returns false for a key it leaves to the control.
    bool pressKey(WPARAM virtualKey, unsigned modifiers = kNoModifiers);
    // A character typed (WM_CHAR): a focused list selects the next line that starts with it.
    // Returns false when no list has the focus.
    bool typeCharacter(char c);
    void clickButton(Button& button);
    void clickLine(ListBox& list, int line);
    void doubleClickLine(ListBox& list, int line);
    void requestClose();

    // Lets a front end follow the state: called after a control's lines, selection or check
    // changed, and after the focus moved (with the dialog itself).
    std::function<void(HWND__& changed)> onChange;

  private:
    void command(int id, WORD code, HWND__* from);
    void notifyList(ListBox& list, WORD code);
    // Selects a line as the user's doing: redrawn and notified when it changed.
    void moveSelection(ListBox& list, int line);
    void changed(HWND__& what);
    int defaultButtonId() const;

    DLGPROC mProcedure;
    std::vector<std::unique_ptr<HWND__>> mControls;
    HWND__* mFocus = nullptr;
    bool mEnded = false;
    INT_PTR mResult = 0;
    std::string mFontFace;
    int mFontPoints = 0;
};

// Whether a handle names a window that exists now: messages to anything else are refused.
bool isWindow(HWND window);
Dialog* asDialog(HWND window);

} // namespace win32
