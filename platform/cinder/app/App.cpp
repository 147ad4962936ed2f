// The kit's application base: clock, quit request, handler lists and the default resize.
#include "App.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "AppHandlers.h"
#include "WindowMatrices.h"

namespace cinder::app {

namespace {
// Empty until setClock is called; clockNow then falls back to the steady clock. Every App reads
// this one clock.
App::Clock sClock;
// Each constructor overwrites this, and a destructor clears it only when it still points to that
// object.
App* sCurrent = nullptr;

double steadySeconds() {
    using namespace std::chrono;
    // Seconds since the steady clock's epoch; only differences between readings are used.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void App::setClock(Clock clock) { sClock = std::move(clock); }

double App::clockNow() { return sClock ? sClock() : steadySeconds(); }

// The start time is read here, so a test clock must be set before construction. Example: 10.0 now
// and 12.5 later gives 2.5 elapsed seconds.
App::App() : mStartSeconds(clockNow()), mHandlers(std::make_unique<Handlers>()) { sCurrent = this; }

App::~App() {
    if (sCurrent == this)
        sCurrent = nullptr;
}

App* App::get() { return sCurrent; }

void App::quit() { mQuitRequested = true; }

double App::getElapsedSeconds() const { return clockNow() - mStartSeconds; }

// The argument is ignored.
void App::setFrameRate(float) {}

// The default hook sets a perspective for the new drawing size.
void App::resize(ResizeEvent event) { applyWindowPerspective(event.getWidth(), event.getHeight()); }

// Each registration takes the next number from the shared counter, starting at 1.
CallbackId App::registerKeyDown(Handler<KeyEvent> h) { return mHandlers->add(mHandlers->keyDown, std::move(h)); }
CallbackId App::registerKeyUp(Handler<KeyEvent> h) { return mHandlers->add(mHandlers->keyUp, std::move(h)); }
CallbackId App::registerMouseDown(Handler<MouseEvent> h) { return mHandlers->add(mHandlers->mouseDown, std::move(h)); }
CallbackId App::registerMouseUp(Handler<MouseEvent> h) { return mHandlers->add(mHandlers->mouseUp, std::move(h)); }
CallbackId App::registerMouseWheel(Handler<MouseEvent> h) {
    return mHandlers->add(mHandlers->mouseWheel, std::move(h));
}
CallbackId App::registerMouseMove(Handler<MouseEvent> h) { return mHandlers->add(mHandlers->mouseMove, std::move(h)); }
CallbackId App::registerMouseDrag(Handler<MouseEvent> h) { return mHandlers->add(mHandlers->mouseDrag, std::move(h)); }
CallbackId App::registerResize(Handler<ResizeEvent> h) { return mHandlers->add(mHandlers->resize, std::move(h)); }
CallbackId App::registerNativeEvent(Handler<const SDL_Event&> h) {
    return mHandlers->add(mHandlers->native, std::move(h));
}

// The id does not say which list holds it, so every list is searched. Numbers are unique across
// lists, so at most one entry goes; an unknown id changes nothing.
void App::unregister(CallbackId id) {
    Handlers& h = *mHandlers;
    h.keyDown.remove(id);
    h.keyUp.remove(id);
    h.mouseDown.remove(id);
    h.mouseUp.remove(id);
    h.mouseWheel.remove(id);
    h.mouseMove.remove(id);
    h.mouseDrag.remove(id);
    h.resize.remove(id);
    h.native.remove(id);
}

} // namespace cinder::app
