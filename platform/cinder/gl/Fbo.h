// Off-screen frame buffer with a colour and a depth texture.
#pragma once

#include <memory>
#include <string>

#include "../Exception.h"
#include "Texture.h"

namespace cinder::gl {

class FboException : public cinder::Exception {
  public:
    using cinder::Exception::Exception;
};

// The driver reports the frame buffer incomplete.
class FboExceptionInvalidSpecification : public FboException {
  public:
    using FboException::FboException;
};

// An empty frame buffer answers 0 for its size and id; every other member throws FboException
// without a graphics call.
class Fbo {
  public:
    // An empty frame buffer: holds nothing and makes no graphics call.
    Fbo() = default;
    // Colour texture RGBA8 with alpha (RGB8 without), a 24-bit depth texture, no multisampling,
    // clamped, linear filters. The first picture is transparent black and depth 1, so the first
    // frames that read it back are defined.
    Fbo(int width, int height, bool alpha = false, bool color = true, bool depth = true);

    explicit operator bool() const { return bool(mObj); }
    int getWidth() const;
    int getHeight() const;
    GLuint getId() const;

    Texture& getTexture(int attachment = 0);
    Texture& getDepthTexture();

    // The picture the buffer holds now, copied into a texture of its own. Drawing the buffer into
    // itself from this copy is defined; sampling the bound buffer's own texture is not.
    Texture& copyTexture();

    void bindFramebuffer();
    // Binds the window's frame buffer: the window itself, or the off-screen picture that stands in
    // for it while the window shows that picture scaled (setWindowFramebuffer).
    static void unbindFramebuffer();

  private:
    struct Obj;
    Obj& obj(const char* what) const;
    std::shared_ptr<Obj> mObj;
};

// The frame buffer that drawing "into the window" goes to: 0 (the window) unless the kit presents
// an off-screen picture in the window's place.
GLuint windowFramebuffer();
void setWindowFramebuffer(GLuint id);

// Drops the errors earlier calls left pending (at most 32: a driver that never stops reporting one
// does not hang the caller), so that glGetError afterwards judges only what follows.
void discardPendingErrors();

} // namespace cinder::gl
