// The dialog model (Window.h) keeps every state and takes every key the dialog's keyboard handling
// and its list own; FLTK draws it and reports clicks. Keys are caught before FLTK's own widget
// handling, so Enter, Escape, Tab and the list's keys behave as a Windows dialog's do whatever has
// the focus and whatever modifiers are held.
#include "FltkDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Window.h"

namespace win32 {

namespace {

// FLTK 1.3 reads its options (the focus box, tooltips, arrow-key navigation, ...) from preference
// files the first time one is asked for, and writes the files back as it closes them: it creates
// ~/.fltk/fltk.org/fltk.prefs and, run as root, rewrites /etc/fltk/fltk.org/fltk.prefs on every
// run. The program writes no files, so the dialogs take FLTK's own defaults and mark the options
// read before FLTK looks for them. FLTK keeps them in private statics and has no setter that leaves
// the files alone; an explicit instantiation may name private members, which this template uses.
void useFltkDefaultOptions();

template <unsigned char* Read, unsigned char (*Options)[Fl::OPTION_LAST]>
struct FltkOptionStore {
    friend void useFltkDefaultOptions() {
        (*Options)[Fl::OPTION_ARROW_FOCUS] = 0;
        (*Options)[Fl::OPTION_VISIBLE_FOCUS] = 1;
        (*Options)[Fl::OPTION_DND_TEXT] = 1;
        (*Options)[Fl::OPTION_SHOW_TOOLTIPS] = 1;
        (*Options)[Fl::OPTION_FNFC_USES_GTK] = 1;
        *Read = 1;
    }
};
template struct FltkOptionStore<&Fl::options_read_, &Fl::options_>;

bool openDisplay() {
    if (fl_display)
        return true;
    // FLTK exits the process when it cannot open the display; ask X first so that the caller
    // hears of it instead.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    fl_open_display(display);
    return true;
}

// Windows draws "MS Shell Dlg" at 96 dots per inch; Helvetica is FLTK's nearest sans serif.
int fontPixels(int points) { return points > 0 ? (points * 96 + 36) / 72 : 11; }

// Desktops group windows, and find a program's icon, by the window class: the program's, instance
// and class alike, the same for its dialogs and its other windows.
std::string windowClass() { return PROGRAM_WINDOW_CLASS; }

// In the platform's dialogs only the left button presses a button or ticks a check box; the
// others are taken here so that FLTK neither presses nor focuses the control.
template <typename Base>
class LeftButtonOnly : public Base {
  public:
    using Base::Base;

    int handle(int event) override {
        if ((event == FL_PUSH || event == FL_RELEASE) && Fl::event_button() != FL_LEFT_MOUSE)
            return 1;
        if (event == FL_DRAG && !(Fl::event_state() & FL_BUTTON1))
            return 1;
        return Base::handle(event);
    }
};

using CheckBox = LeftButtonOnly<Fl_Check_Button>;

// A push button that can carry the default mark: a black frame round it, as the platform draws
// the button that Enter presses.
class PushButton : public LeftButtonOnly<Fl_Button> {
  public:
    using LeftButtonOnly<Fl_Button>::LeftButtonOnly;
    void setDefaultMark(bool marked) {
        if (marked != mMarked) {
            mMarked = marked;
            redraw();
        }
    }

  protected:
    void draw() override {
        LeftButtonOnly<Fl_Button>::draw();
        if (mMarked) {
            fl_color(FL_BLACK);
            fl_rect(x(), y(), w(), h());
        }
    }

  private:
    bool mMarked = false;
};

// The list as a single-selection list box: the dialog model takes its keys, only the left
// button selects, and a focused list with no selection marks its first line as the one the keys
// start from. It scrolls by whole lines, as the model's page keys count them: the wheel and the
// scroll bar ask for a top line through onScroll, and the view follows the model's top line.
class ListBrowser : public Fl_Hold_Browser {
  public:
    ListBrowser(int x, int y, int w, int h) : Fl_Hold_Browser(x, y, w, h) {
        scrollbar.callback([](Fl_Widget* bar, void*) {
            auto* self = static_cast<ListBrowser*>(bar->parent());
            self->scrolledTo(int(static_cast<Fl_Scrollbar*>(bar)->value()));
        });
    }

    std::function<void(int top)> onScroll;

    int lineHeight() const {
        fl_font(textfont(), textsize());
        return std::max(1, fl_height());
    }

    // The list never scrolls sideways; FLTK's bbox() would count the horizontal scroll bar until
    // the first draw hides it.
    int viewHeight() const { return h() - Fl::box_dh(box() ? box() : FL_DOWN_BOX); }

    // The top line at the top edge; at the end of the list the last line at the bottom edge.
    void showTopLine(int top) { position(std::min(top * lineHeight(), lastPosition())); }

    int handle(int event) override {
        if (event == FL_KEYBOARD)
            return 0;
        const bool leftButton = Fl::event_button() == FL_LEFT_MOUSE;
        int X, Y, W, H;
        bbox(X, Y, W, H);
        const bool onLines = Fl::event_inside(X, Y, W, H);
        if (onLines && (event == FL_PUSH || event == FL_RELEASE) && !leftButton)
            return 1;
        if (onLines && event == FL_DRAG && !(Fl::event_state() & FL_BUTTON1))
            return 1;
        const int before = position();
        const int handled = Fl_Hold_Browser::handle(event);
        // A drag past the edges scrolls FLTK's way, by pixels.
        if (position() != before)
            scrolledTo(position());
        return handled;
    }

  protected:
    void draw() override {
        Fl_Hold_Browser::draw();
        if (Fl::focus() != this || value() != 0 || size() == 0)
            return;
        int X, Y, W, H;
        bbox(X, Y, W, H);
        const int top = Y - position();
        const int height = item_height(item_first());
        if (top + height <= Y || top >= Y + H)
            return;
        fl_push_clip(X, Y, W, H);
        draw_focus(FL_NO_BOX, X, top, W + 1, height + 1);
        fl_pop_clip();
    }

  private:
    int lastPosition() const { return std::max(0, full_height() - viewHeight()); }

    void scrolledTo(int pixels) {
        const int pageLines = std::max(1, viewHeight() / lineHeight());
        const int top = pixels >= lastPosition() ? size() - pageLines : (pixels + lineHeight() / 2) / lineHeight();
        if (onScroll)
            onScroll(std::max(top, 0));
    }
};

class FltkDialog {
  public:
    FltkDialog(const DialogTemplate& t, DLGPROC procedure) {
        useFltkDefaultOptions();
        mFontSize = fontPixels(t.pointSize);
        fl_font(FL_HELVETICA, mFontSize);
        const BaseUnits units =
            baseUnitsFromMetrics(fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), fl_height());
        mModel = std::make_unique<Dialog>(t, procedure, units);
        mModel->onChange = [this](HWND__& changed) { sync(changed); };

        mWindow = std::make_unique<Fl_Double_Window>(mModel->mWidth, mModel->mHeight, mModel->mText.c_str());
        mClass = windowClass();
        mWindow->xclass(mClass.c_str());
        mWindow->user_data(this);
        mWindow->callback([](Fl_Widget*, void* self) { static_cast<FltkDialog*>(self)->closeRequested(); });
        for (const auto& control : mModel->controls())
            makeWidget(*control);
        mWindow->end();
        mWindow->set_modal();
    }

    INT_PTR run(LPARAM initParam) {
        // Restored however the run ends, a procedure that throws included.
        struct Active {
            FltkDialog* outer = sActive;
            Fl_Event_Dispatch previous = Fl::event_dispatch();
            explicit Active(FltkDialog* self) {
                sActive = self;
                Fl::event_dispatch(&FltkDialog::dispatch);
            }
            ~Active() {
                Fl::event_dispatch(previous);
                sActive = outer;
            }
        } active(this);

        mModel->initialise(initParam);
        if (!mModel->ended())
            show();
        while (!mModel->ended()) {
            Fl::wait(0.25);
            if (!mWindow->shown() && !mModel->ended()) {
                // Hidden by something else than EndDialog: treat it as a close request, and end
                // with 0 if the procedure ignores that too, rather than wait for ever.
                mModel->requestClose();
                if (!mModel->ended())
                    mModel->end(0);
            }
        }
        mWindow->hide();
        Fl::flush();
        Fl::check();
        return mModel->result();
    }

  private:
    void show() {
        int x, y, w, h;
        Fl::screen_work_area(x, y, w, h);
        mWindow->position(x + (w - mWindow->w()) / 2, y + (h - mWindow->h()) / 2);
        // The window manager reads the window's properties when it maps the window; FLTK sets
        // them and asks for the map in one go, and cannot give the class as we want it. Holding
        // the server keeps the window manager from reading them before they are ours.
        XGrabServer(fl_display);
        mWindow->show();
        setWindowProperties();
        XUngrabServer(fl_display);
        XFlush(fl_display);
        askWindowManager();
        takeKeyboardFocus();
        // The focus was set before the window existed; give it to the widget now.
        sync(*mModel);
    }

    // A fixed-size dialog kept above other windows (the platform's reading of a system-modal
    // dialog), with no minimise or maximise box, in the executable's window class.
    void setWindowProperties() {
        Window xid = fl_xid(mWindow.get());
        if (!xid)
            return;
        Display* d = fl_display;
        // FLTK capitalises the class's first letter; both names stay the executable's.
        XClassHint hint {mClass.data(), mClass.data()};
        XSetClassHint(d, xid, &hint);
        const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
        const Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
        XChangeProperty(d, xid, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&above), 1);
        const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
        const Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(d, xid, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
        // Motif hints: move and close allowed; border and title bar drawn, nothing else.
        const long motif[5] = {1 | 2, 4 | 32, 2 | 8, 0, 0};
        const Atom motifHints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
        XChangeProperty(d, xid, motifHints, motifHints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif), 5);
    }

    // Window managers that had managed the window before its state was set hear it asked for.
    void askWindowManager() {
        Window xid = fl_xid(mWindow.get());
        if (!xid)
            return;
        Display* d = fl_display;
        const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
        const Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
        XEvent e {};
        e.xclient.type = ClientMessage;
        e.xclient.window = xid;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1; // add
        e.xclient.data.l[1] = long(above);
        e.xclient.data.l[3] = 1; // asked by an application
        XSendEvent(d, RootWindow(d, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        // And brought to the foreground with the keyboard focus.
        e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        e.xclient.data.l[0] = 1; // asked by an application
        e.xclient.data.l[1] = CurrentTime;
        e.xclient.data.l[3] = 0;
        XSendEvent(d, RootWindow(d, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(d);
    }

    // Window managers may hold back the focus from a new window (the first one after they start,
    // for one); a dialog that asks for the foreground takes it once it is on the screen.
    void takeKeyboardFocus() {
        Window xid = fl_xid(mWindow.get());
        if (!xid)
            return;
        for (int tries = 0; tries < 40; ++tries) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(fl_display, xid, &attributes) && attributes.map_state == IsViewable) {
                XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
                XFlush(fl_display);
                return;
            }
            Fl::wait(0.025);
        }
    }

    void makeWidget(HWND__& control) {
        Fl_Widget* widget = nullptr;
        if (auto* button = dynamic_cast<Button*>(&control)) {
            if (button->isCheckBox())
                widget = new CheckBox(control.mX, control.mY, control.mWidth, control.mHeight);
            else
                widget = new PushButton(control.mX, control.mY, control.mWidth, control.mHeight);
            widget->callback([](Fl_Widget* w, void* self) { static_cast<FltkDialog*>(self)->buttonClicked(w); }, this);
        } else if (auto* list = dynamic_cast<ListBox*>(&control)) {
            auto* browser = new ListBrowser(control.mX, control.mY, control.mWidth, control.mHeight);
            browser->textfont(FL_HELVETICA);
            browser->textsize(mFontSize);
            browser->has_scrollbar((control.mStyle & WS_VSCROLL) ? Fl_Browser_::VERTICAL : 0);
            browser->box((control.mStyle & WS_BORDER) ? FL_DOWN_BOX : FL_FLAT_BOX);
            browser->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
            browser->callback([](Fl_Widget* w, void* self) { static_cast<FltkDialog*>(self)->listClicked(w); }, this);
            // The page keys count the lines FLTK shows whole.
            list->lineHeight = browser->lineHeight();
            list->viewHeight = browser->viewHeight();
            browser->onScroll = [this, list](int top) {
                list->scrollTo(top);
                sync(*list);
            };
            widget = browser;
        } else {
            auto* box = new Fl_Box(control.mX, control.mY, control.mWidth, control.mHeight);
            box->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
            box->box(FL_NO_BOX);
            widget = box;
        }
        if (!control.mText.empty()) {
            // FLTK reads '&' as a shortcut marker, as Windows does; the texts here have none.
            widget->label(control.mText.c_str());
        }
        widget->labelfont(FL_HELVETICA);
        widget->labelsize(mFontSize);
        if (!(control.mStyle & WS_TABSTOP))
            widget->clear_visible_focus();
        mWidgets[&control] = widget;
        mControls[widget] = &control;
    }

    void sync(HWND__& changed) {
        if (&changed == mModel.get()) {
            if (HWND__* focus = mModel->focus(); focus && mWindow->shown())
                if (Fl_Widget* w = mWidgets[focus])
                    w->take_focus();
            Button* marked = mModel->defaultMark();
            for (const auto& [control, widget] : mWidgets)
                if (auto* button = dynamic_cast<PushButton*>(widget))
                    button->setDefaultMark(control == marked);
            return;
        }
        Fl_Widget* widget = mWidgets[&changed];
        if (auto* list = dynamic_cast<ListBox*>(&changed)) {
            auto* browser = static_cast<ListBrowser*>(widget);
            if (browser->size() != int(list->lines().size())) {
                browser->clear();
                for (const std::string& line : list->lines())
                    browser->add(line.c_str());
            }
            if (list->selection() >= 0)
                browser->value(list->selection() + 1);
            else
                browser->deselect();
            browser->showTopLine(list->topLine());
            // The first line's focus mark comes and goes with the selection.
            browser->redraw();
        } else if (auto* button = dynamic_cast<Button*>(&changed)) {
            if (button->isCheckBox())
                static_cast<Fl_Check_Button*>(widget)->value(button->checked() ? 1 : 0);
        }
    }

    void buttonClicked(Fl_Widget* widget) {
        auto* button = dynamic_cast<Button*>(mControls[widget]);
        if (button)
            mModel->clickButton(*button);
    }

    void listClicked(Fl_Widget* widget) {
        auto* list = dynamic_cast<ListBox*>(mControls[widget]);
        auto* browser = static_cast<Fl_Hold_Browser*>(widget);
        if (!list)
            return;
        const int line = browser->value() - 1;
        if (line < 0) {
            // A click below the last line clears FLTK's selection but not the list's.
            sync(*list);
            return;
        }
        const int event = Fl::event();
        const bool mouse = event == FL_PUSH || event == FL_RELEASE || event == FL_DRAG;
        if (mouse && Fl::event_clicks() > 0 && event == FL_PUSH)
            mModel->doubleClickLine(*list, line);
        else if (line != list->selection() || event == FL_PUSH)
            mModel->clickLine(*list, line);
    }

    void closeRequested() {
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
            mModel->pressKey(VK_ESCAPE);
        else
            mModel->requestClose();
    }

    void followFltkFocus() {
        for (Fl_Widget* w = Fl::focus(); w; w = w->parent()) {
            auto it = mControls.find(w);
            if (it != mControls.end()) {
                mModel->setFocus(it->second);
                return;
            }
        }
    }

    static WPARAM virtualKey(int key) {
        switch (key) {
        case FL_Tab: return VK_TAB;
        case FL_Enter:
        case FL_KP_Enter: return VK_RETURN;
        case FL_Escape: return VK_ESCAPE;
        case ' ': return VK_SPACE;
        case FL_Up: return VK_UP;
        case FL_Down: return VK_DOWN;
        case FL_Left: return VK_LEFT;
        case FL_Right: return VK_RIGHT;
        case FL_Home: return VK_HOME;
        case FL_End: return VK_END;
        case FL_Page_Up: return VK_PRIOR;
        case FL_Page_Down: return VK_NEXT;
        }
        return 0;
    }

    bool takeKey() {
        const int state = Fl::event_state();
        // The Super key belongs to the desktop.
        if (state & FL_META)
            return false;
        unsigned modifiers = kNoModifiers;
        if (state & FL_SHIFT)
            modifiers |= kShift;
        if (state & FL_CTRL)
            modifiers |= kControl;
        if (state & FL_ALT)
            modifiers |= kAlt;
        followFltkFocus();
        if (const WPARAM vk = virtualKey(Fl::event_key()); vk && mModel->pressKey(vk, modifiers))
            return true;
        // What the key types, as the platform's WM_CHAR; Control and Alt make no characters.
        const char* text = Fl::event_text();
        if (!(modifiers & (kControl | kAlt)) && Fl::event_length() == 1 && static_cast<unsigned char>(text[0]) >= ' ' &&
            static_cast<unsigned char>(text[0]) < 0x7F)
            return mModel->typeCharacter(text[0]);
        return false;
    }

    static int dispatch(int event, Fl_Window* window) {
        FltkDialog* self = sActive;
        const bool ours = self && window == self->mWindow.get() && !self->mModel->ended();
        if (ours && event == FL_KEYBOARD && self->takeKey())
            return 1;
        const int handled = Fl::handle_(event, window);
        // FLTK moves the focus on clicks and on arrows between buttons; the default mark follows.
        if (ours && !self->mModel->ended() && (event == FL_PUSH || event == FL_KEYBOARD || event == FL_SHORTCUT))
            self->followFltkFocus();
        return handled;
    }

    static inline FltkDialog* sActive = nullptr;

    std::unique_ptr<Dialog> mModel;
    std::unique_ptr<Fl_Double_Window> mWindow;
    std::map<HWND__*, Fl_Widget*> mWidgets;
    std::map<Fl_Widget*, HWND__*> mControls;
    int mFontSize = 11;
    std::string mClass;
};

} // namespace

INT_PTR runFltkDialog(const DialogTemplate& dialogTemplate, DLGPROC procedure, LPARAM initParam) {
    if (!openDisplay()) {
        SetLastError(ERROR_DEVICE_NOT_AVAILABLE);
        return -1;
    }
    FltkDialog dialog(dialogTemplate, procedure);
    return dialog.run(initParam);
}

} // namespace win32
