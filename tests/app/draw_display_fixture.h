// Runs the real VorlaneApp through the kit on the virtual display, with a clock the test moves and
// a look at every frame before it is shown.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Resolutions.h"
#include "VorlaneApp.h"
#include "app/AppBasic.h"
#include "app/Renderer.h"

// RGBA pixels of a picture, rows bottom-up as OpenGL reads them.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    std::array<int, 4> at(int x, int glRow) const {
        const std::size_t k = (std::size_t(glRow) * std::size_t(width) + std::size_t(x)) * 4;
        return {rgba[k], rgba[k + 1], rgba[k + 2], rgba[k + 3]};
    }
    // Pixels with any colour or coverage.
    int inked() const {
        int n = 0;
        for (std::size_t k = 0; k < rgba.size(); k += 4)
            n += rgba[k] | rgba[k + 1] | rgba[k + 2] | rgba[k + 3] ? 1 : 0;
        return n;
    }
};

inline Picture readBound(int w, int h) {
    Picture p {w, h, std::vector<unsigned char>(std::size_t(w) * std::size_t(h) * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
}

// The feedback buffer's picture.
inline Picture readBuffer() {
    gFbo.bindFramebuffer();
    Picture p = readBound(gFbo.getWidth(), gFbo.getHeight());
    cinder::gl::Fbo::unbindFramebuffer();
    return p;
}

// The window's picture as drawn this frame (the back buffer, before the swap).
inline Picture readWindow(const cinder::app::App& app) {
    glReadBuffer(GL_BACK);
    return readBound(app.getWindowWidth(), app.getWindowHeight());
}

class DemoRun : public ::testing::Test {
  protected:
    static constexpr double kPeriod = 1.0 / 60.0;

    void TearDown() override {
        cinder::app::App::setClock({});
        cinder::app::AppBasic::setFrameObserver({});
    }

    // Launches the demo at w x h; `onFrame` sees each frame (numbered from 1) before it is shown.
    // The clock starts at 0 and moves one period after every frame. The run ends when the demo
    // quits or after `maxFrames`.
    template <typename DemoApp = VorlaneApp>
    void run(int w, int h, std::function<void(VorlaneApp&, int)> onFrame, int maxFrames = 600) {
        gWindowWidth = w;
        gWindowHeight = h;
        // The object's clock counts from its construction: elapsed seconds read as `clock`.
        clock = 0.0;
        cinder::app::App::setClock([this] { return clock; });
        auto* app = new DemoApp;
        frames = 0;
        cinder::app::AppBasic::setFrameObserver([this, onFrame, maxFrames](cinder::app::AppBasic& base) {
            auto& demo = static_cast<VorlaneApp&>(base);
            ++frames;
            if (onFrame)
                onFrame(demo, frames);
            clock += kPeriod;
            if (frames >= maxFrames)
                demo.quit();
        });
        cinder::app::AppBasic::executeLaunch(app, std::make_shared<cinder::app::RendererGl>(), "t");
    }

    // Makes the clock read `seconds` of elapsed time for the next frame.
    void setElapsed(double seconds) { clock = seconds - kPeriod; }

    double clock = 0.0;
    int frames = 0;
};

inline void pushEvent(SDL_Event e) { SDL_PushEvent(&e); }

inline void pushMouseButton(Uint32 type, int x, int y) {
    SDL_Event e {};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    pushEvent(e);
}

inline void pushMouseMove(int x, int y) {
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    pushEvent(e);
}

inline void pushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode) {
    SDL_Event e {};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    pushEvent(e);
}

inline void pushText(const char* text) {
    SDL_Event e {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    pushEvent(e);
}
