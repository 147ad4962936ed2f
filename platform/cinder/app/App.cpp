// The kit's application base: clock, quit request, handler lists and the default resize.
#include "App.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "AppHandlers.h"
#include "WindowMatrices.h"

namespace cinder::app {

namespace {
App::Clock sClock;
App* sCurrent = nullptr;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void App::setClock(Clock clock) { sClock = std::move(clock); }

double App::clockNow() { return sClock ? sClock() : steadySeconds(); }

App::App() : mStartSeconds(clockNow()), mHandlers(std::make_unique<Handlers>()) { sCurrent = this; }

App::~App() {
    if (sCurrent == this)
        sCurrent = nullptr;
}

App* App::get() { return sCurrent; }

void App::quit() { mQuitRequested = true; }

double App::getElapsedSeconds() const { return clockNow() - mStartSeconds; }

void App::setFrameRate(float frameRate) { mFrameRate = frameRate; }

void App::resize(ResizeEvent event) { applyWindowPerspective(event.getWidth(), event.getHeight()); }

CallbackId App::registerKeyDown(std::function<bool(KeyEvent)> handler) {
    return mHandlers->keyDown.add(mHandlers->nextId++, std::move(handler));
}
CallbackId App::registerKeyUp(std::function<bool(KeyEvent)> handler) {
    return mHandlers->keyUp.add(mHandlers->nextId++, std::move(handler));
}
CallbackId App::registerMouseDown(std::function<bool(MouseEvent)> handler) {
    return mHandlers->mouseDown.add(mHandlers->nextId++, std::move(handler));
}
CallbackId App::registerMouseUp(std::function<bool(MouseEvent)> handler) {
    return mHandlers->mouseUp.add(mHandlers->nextId++, std::move(handler));
}
CallbackId App::registerMouseWheel(std::function<bool(MouseEvent)> handler) {
    return mHandlers->mouseWheel.add(mHandlers->nextId++, std::move(handler));
}
CallbackId App::registerMouseMove(std::function<bool(MouseEvent)> handler) {
    return mHandlers->mouseMove.add(mHandlers->nextId++, std::move(handler));
}
CallbackId App::registerMouseDrag(std::function<bool(MouseEvent)> handler) {
    return mHandlers->mouseDrag.add(mHandlers->nextId++, std::move(handler));
}
CallbackId App::registerResize(std::function<bool(ResizeEvent)> handler) {
    return mHandlers->resize.add(mHandlers->nextId++, std::move(handler));
}
CallbackId App::registerNativeEvent(std::function<bool(const SDL_Event&)> handler) {
    return mHandlers->native.add(mHandlers->nextId++, std::move(handler));
}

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
