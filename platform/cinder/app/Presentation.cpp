// How the application's full-screen picture reaches the window: straight into it where the display
// switched to the picture's size, otherwise drawn off screen and shown scaled to fit, centred, with
// black bars.
#include "Presentation.h"

#include <GL/glext.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../Exception.h"
#include "../gl/EntryPoints.h"
#include "../gl/Fbo.h"
#include "../gl/StateScope.h"

namespace cinder::app {

namespace {

bool sScaledForced = false;
Presentation* sCurrent = nullptr;

// Clears and blits obey the scissor test and clears the colour mask; the application may leave
// either set. Both are put back as they were.
struct ClearStateScope {
    gl::EnableScope noScissor {GL_SCISSOR_TEST, false};
    gl::ScissorBoxScope keepBox;
    gl::ClearValuesScope opaqueBlack {ColorA(0.0f, 0.0f, 0.0f, 1.0f), 1.0};
    gl::WriteMaskScope allChannels;
};

// Clears one rectangle of the bound draw frame buffer (GL rows, from the bottom) to black.
void clearArea(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace

void Presentation::forceScaled(bool forced) { sScaledForced = forced; }
bool Presentation::isScaledForced() { return sScaledForced; }

int Presentation::samplesFor(const std::vector<int>& counts) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    for (int count : counts)
        if (count <= most)
            return count;
    return 0;
}

Presentation* Presentation::current() { return sCurrent; }

void Presentation::start(SDL_Window* window, int pictureWidth, int pictureHeight, bool modeSwitched, int samples) {
    stop();
    mWindow = window;
    mWidth = pictureWidth;
    mHeight = pictureHeight;
    mModeSwitched = modeSwitched;
    mSamples = samples;
    mStarted = true;
    mScaled = false;
    GLint sampleBuffers = 0;
    if (gl::entryPoints().complete())
        gl::entryPoints().bindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    mWindowMultisampled = sampleBuffers > 0;
    mScaledResolve = SDL_GL_ExtensionSupported("GL_EXT_framebuffer_multisample_blit_scaled") == SDL_TRUE;
    mResolved = false;
    sCurrent = this;
    beginFrame();
}

void Presentation::stop() {
    if (!mStarted)
        return;
    deleteTargets();
    gl::setWindowFramebuffer(0);
    if (sCurrent == this)
        sCurrent = nullptr;
    mStarted = false;
    mScaled = false;
    mWindow = nullptr;
}

void Presentation::createTargets() {
    const gl::EntryPoints& gl = gl::entryPoints();
    if (!gl.complete())
        throw Exception("The OpenGL driver cannot draw a picture off screen to show it scaled");
    // The stand-in takes the window's own formats: colour with alpha only where the window has it.
    GLint alphaBits = 0;
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    const GLenum colorFormat = alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
    // Only the targets' own creation is judged by check() below.
    gl::discardPendingErrors();

    auto renderbuffer = [&](GLuint& id, int samples, GLenum format) {
        gl.genRenderbuffers(1, &id);
        gl.bindRenderbuffer(GL_RENDERBUFFER, id);
        gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, mWidth, mHeight);
    };
    auto check = [&](const char* what) {
        const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
            deleteTargets();
            throw Exception("Cannot make the " + std::string(what) + " picture of " + std::to_string(mWidth) + "x" +
                            std::to_string(mHeight) + " to show in the window (status " + std::to_string(status) + ")");
        }
    };

    // The picture ends up in a texture, which show() draws into the window: a blit cannot write a
    // multisampled window.
    gl::Texture::Format pictureFormat;
    pictureFormat.internalFormat = GLint(colorFormat);
    mPicture = gl::Texture(mWidth, mHeight, pictureFormat);

    gl.genFramebuffers(1, &mDrawFramebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, mDrawFramebuffer);
    if (mSamples > 0) {
        renderbuffer(mColorBuffer, mSamples, colorFormat);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColorBuffer);
    } else {
        gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mPicture.getId(), 0);
    }
    renderbuffer(mDepthBuffer, mSamples, GL_DEPTH_COMPONENT24);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepthBuffer);
    check("off-screen");
    {
        ClearStateScope keep;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (mSamples > 0) {
        gl.genFramebuffers(1, &mResolvedFramebuffer);
        gl.bindFramebuffer(GL_FRAMEBUFFER, mResolvedFramebuffer);
        gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mPicture.getId(), 0);
        check("resolved");
    }
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
}

void Presentation::deleteTargets() {
    const gl::EntryPoints& gl = gl::entryPoints();
    if (!gl.complete() || !SDL_GL_GetCurrentContext())
        return;
    if (mDrawFramebuffer || mResolvedFramebuffer)
        gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    for (GLuint* fb : {&mDrawFramebuffer, &mResolvedFramebuffer})
        if (*fb) {
            gl.deleteFramebuffers(1, fb);
            *fb = 0;
        }
    for (GLuint* rb : {&mColorBuffer, &mDepthBuffer})
        if (*rb) {
            gl.deleteRenderbuffers(1, rb);
            *rb = 0;
        }
    mPicture = gl::Texture();
}

void Presentation::beginFrame() {
    if (!mStarted)
        return;
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(mWindow, &dw, &dh);
    SDL_GetWindowSize(mWindow, &ww, &wh);
    // Straight into the window only where a real mode switch left an exclusive full-screen window of
    // exactly the picture's size; the display mode SDL reports is no proof of that (compositors
    // emulate modes, or size the window to the output).
    const bool exclusive = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
    const bool scaled = sScaledForced || !(mModeSwitched && exclusive && dw == mWidth && dh == mHeight);

    const PictureRect rect = fitPicture(mWidth, mHeight, dw, dh);
    const bool changed = scaled != mScaled || rect != mRect || dw != mDrawableWidth || dh != mDrawableHeight;
    mDrawableWidth = dw;
    mDrawableHeight = dh;
    mPointScaleX = ww > 0 ? double(dw) / double(ww) : 1.0;
    mPointScaleY = wh > 0 ? double(dh) / double(wh) : 1.0;
    mRect = rect;
    if (scaled && !mDrawFramebuffer)
        createTargets();
    if (scaled != mScaled || scaled) {
        mScaled = scaled;
        gl::setWindowFramebuffer(scaled ? mDrawFramebuffer : 0);
        gl::entryPoints().bindFramebuffer(GL_FRAMEBUFFER, gl::windowFramebuffer());
    }
    if (changed)
        report();
}

void Presentation::resolve() {
    if (mResolved)
        return;
    mResolved = true;
    if (!mResolvedFramebuffer)
        return; // without samples the drawing already went into the picture's texture
    const gl::EntryPoints& gl = gl::entryPoints();
    ClearStateScope keep;
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, mDrawFramebuffer);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolvedFramebuffer);
    gl.blitFramebuffer(0, 0, mWidth, mHeight, 0, 0, mWidth, mHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Presentation::finishFrame() {
    if (!mStarted || !mScaled)
        return;
    resolve();
    const GLuint picture = mResolvedFramebuffer ? mResolvedFramebuffer : mDrawFramebuffer;
    gl::setWindowFramebuffer(picture);
    gl::entryPoints().bindFramebuffer(GL_FRAMEBUFFER, picture);
}

void Presentation::show() {
    if (!mStarted || !mScaled)
        return;
    const gl::EntryPoints& gl = gl::entryPoints();
    const PictureRect& r = mRect;
    const bool sameSize = r.width == mWidth && r.height == mHeight;
    // A multisampled window takes the picture only as a texture; elsewhere, where nobody looked at
    // the resolved picture, the samples go straight into the window: one pass less.
    const bool straightFromSamples = !mWindowMultisampled && !mResolved && (sameSize || mScaledResolve);
    if (!straightFromSamples)
        resolve();
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    const int bottom = mDrawableHeight - r.y - r.height; // GL rows count from the bottom
    {
        // Only the bars are cleared: the picture covers the rest.
        ClearStateScope keep;
        clearArea(0, 0, r.x, mDrawableHeight);
        clearArea(r.x + r.width, 0, mDrawableWidth - r.x - r.width, mDrawableHeight);
        clearArea(r.x, bottom + r.height, r.width, r.y);
        clearArea(r.x, 0, r.width, bottom);
    }
    if (mWindowMultisampled) {
        drawPicture(r.x, bottom, r.width, r.height);
    } else {
        GLuint source = mResolvedFramebuffer ? mResolvedFramebuffer : mDrawFramebuffer;
        GLenum filter = sameSize ? GL_NEAREST : GL_LINEAR;
        if (straightFromSamples && mResolvedFramebuffer) {
            source = mDrawFramebuffer;
            filter = sameSize ? GL_NEAREST : GL_SCALED_RESOLVE_NICEST_EXT;
        }
        ClearStateScope keep;
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, source);
        gl.blitFramebuffer(0, 0, mWidth, mHeight, r.x, bottom, r.x + r.width, bottom + r.height, GL_COLOR_BUFFER_BIT,
                           filter);
    }
    mResolved = false;
    gl::setWindowFramebuffer(mDrawFramebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, mDrawFramebuffer);
}

void Presentation::drawPicture(int x, int y, int width, int height) {
    const gl::EntryPoints& gl = gl::entryPoints();
    // The application's whole fixed-function state is kept; the picture is drawn plainly, replacing
    // the window's pixels.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    GLint program = 0, activeTexture = GL_TEXTURE0, matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    gl.useProgram(0);
    gl.activeTexture(GL_TEXTURE0);
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
        glMatrixMode(mode);
        glPushMatrix();
        glLoadIdentity();
    }
    for (GLenum cap :
         {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_LIGHTING, GL_FOG, GL_CULL_FACE,
          GL_COLOR_LOGIC_OP, GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
          GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q, GL_TEXTURE_1D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP})
        glDisable(cap);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(x, y, width, height);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mPicture.getId());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glEnd();
    for (GLenum mode : {GL_TEXTURE, GL_MODELVIEW, GL_PROJECTION}) {
        glMatrixMode(mode);
        glPopMatrix();
    }
    glMatrixMode(GLenum(matrixMode));
    gl.activeTexture(GLenum(activeTexture));
    gl.useProgram(GLuint(program));
    glPopClientAttrib();
    glPopAttrib();
}

void Presentation::report() const {
    // A line for people checking what the kit made of a display (tests under compositors, say).
    static const bool wanted = std::getenv("SUNMAZE_PRESENTATION_REPORT") != nullptr;
    if (!wanted || !mStarted)
        return;
    std::fprintf(stderr, "presentation: picture %dx%d drawable %dx%d %s at %d,%d size %dx%d\n", mWidth, mHeight,
                 mDrawableWidth, mDrawableHeight, mScaled ? "scaled" : "direct", mRect.x, mRect.y, mRect.width,
                 mRect.height);
}

std::optional<PicturePoint> Presentation::onPicture(int x, int y) const {
    return pictureAt(mRect, mWidth, mHeight, int(double(x) * mPointScaleX), int(double(y) * mPointScaleY));
}

PicturePoint Presentation::towardsPicture(int x, int y) const {
    return pictureTowards(mRect, mWidth, mHeight, int(double(x) * mPointScaleX), int(double(y) * mPointScaleY));
}

bool Presentation::toPicture(SDL_Event& event) {
    const Presentation* p = sCurrent;
    if (!p || !p->mScaled)
        return true;
    auto at = [p](Sint32& x, Sint32& y, bool dropOffPicture) {
        const std::optional<PicturePoint> point = dropOffPicture ? p->onPicture(x, y) : p->towardsPicture(x, y);
        if (!point)
            return false;
        x = point->x;
        y = point->y;
        return true;
    };
    switch (event.type) {
    case SDL_MOUSEMOTION: return at(event.motion.x, event.motion.y, false);
    case SDL_MOUSEBUTTONDOWN: return at(event.button.x, event.button.y, true);
    // A release ends whatever press began, wherever the pointer went meanwhile.
    case SDL_MOUSEBUTTONUP: return at(event.button.x, event.button.y, false);
    case SDL_MOUSEWHEEL: return at(event.wheel.mouseX, event.wheel.mouseY, true);
    default: return true;
    }
}

PicturePoint Presentation::pointerToPicture(int x, int y) {
    const Presentation* p = sCurrent;
    if (!p || !p->mScaled)
        return {x, y};
    return p->towardsPicture(x, y);
}

void Presentation::drawingArea(SDL_Window* window, int& width, int& height) {
    if (sCurrent && sCurrent->mStarted && sCurrent->mWindow == window) {
        width = sCurrent->mWidth;
        height = sCurrent->mHeight;
        return;
    }
    SDL_GL_GetDrawableSize(window, &width, &height);
}

} // namespace cinder::app
