// The kit's application base: hooks, event handlers, quit, window size, clock and resources.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../DataSource.h"
#include "../Exception.h"
#include "KeyEvent.h"
#include "MouseEvent.h"
#include "Renderer.h"

union SDL_Event;
struct SDL_Window;

namespace cinder::app {

class WindowSession;

class ResourceLoadExc : public cinder::Exception {
  public:
    ResourceLoadExc(int id, const std::string& type);
};

using CallbackId = unsigned int;

class App {
  public:
    // Seconds of a steady clock; tests replace it before the application is made. An empty
    // clock puts the steady clock back.
    using Clock = std::function<double()>;
    static void setClock(Clock clock);
    static double clockNow();

    App();
    virtual ~App();

    // Hooks, in the kit's order.
    virtual void setup() {}
    virtual void shutdown() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void mouseDown(MouseEvent) {}
    virtual void mouseUp(MouseEvent) {}
    virtual void mouseWheel(MouseEvent) {}
    virtual void mouseMove(MouseEvent) {}
    virtual void mouseDrag(MouseEvent) {}
    virtual void keyDown(KeyEvent) {}
    virtual void keyUp(KeyEvent) {}
    virtual void resize(ResizeEvent);
    virtual void fileDrop(FileDropEvent) {}

    // Sets the quit request; the main loop ends after the pass in progress.
    void quit();
    bool isQuitRequested() const { return mQuitRequested; }

    int getWindowWidth() const { return mWindowWidth; }
    int getWindowHeight() const { return mWindowHeight; }
    // Seconds since this object was constructed.
    double getElapsedSeconds() const;
    // The main loop takes its pace from the settings' frame rate once, when it starts, and keeps
    // it: this call changes nothing, neither that pace nor the rate the settings report.
    void setFrameRate(float frameRate);
    const std::vector<std::string>& getArgs() const { return mArgs; }
    const RendererRef& getRenderer() const { return mRenderer; }
    // The window and its OpenGL context (an SDL_GLContext) while the launch runs, else null.
    SDL_Window* getNativeWindow() const { return mNativeWindow; }
    void* getGlContext() const { return mGlContext; }

    // Resource compiled into the executable, by number and type name.
    static DataSourceBufferRef loadResource(int id, const std::string& type);

    // Handlers see events before the hooks, in order of registration; one returning true takes it.
    template <typename Event>
    using Handler = std::function<bool(Event)>;
    CallbackId registerKeyDown(Handler<KeyEvent> handler);
    CallbackId registerKeyUp(Handler<KeyEvent> handler);
    CallbackId registerMouseDown(Handler<MouseEvent> handler);
    CallbackId registerMouseUp(Handler<MouseEvent> handler);
    CallbackId registerMouseWheel(Handler<MouseEvent> handler);
    CallbackId registerMouseMove(Handler<MouseEvent> handler);
    CallbackId registerMouseDrag(Handler<MouseEvent> handler);
    CallbackId registerResize(Handler<ResizeEvent> handler);
    // Every native event before it is translated; returning true takes it (keys and mouse only).
    CallbackId registerNativeEvent(Handler<const SDL_Event&> handler);
    void unregister(CallbackId id);

    // The application most recently constructed and not yet destroyed, or null.
    static App* get();

  protected:
    // The kit's internals (window, loop, dispatch) live in the launch; they reach these fields.
    friend struct AppRunner;

    bool mQuitRequested = false;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
    double mStartSeconds = 0.0;
    std::vector<std::string> mArgs;
    RendererRef mRenderer;
    SDL_Window* mNativeWindow = nullptr;
    void* mGlContext = nullptr;
    // The launch's window session while it runs, else null; a size change is measured there.
    WindowSession* mSession = nullptr;

    struct Handlers;
    std::unique_ptr<Handlers> mHandlers;
};

} // namespace cinder::app
