// A shared OpenGL texture: the colour and depth pictures of frame buffers, glyph pages.
#pragma once

#include <memory>

#include "gl.h"

namespace cinder::gl {

struct TextureFormat {
    GLenum target = GL_TEXTURE_2D;
    GLint internalFormat = GL_RGBA8;
    // Format and type of the (absent) initial pixels, as glTexImage2D wants them.
    GLenum dataFormat = GL_RGBA;
    GLenum dataType = GL_UNSIGNED_BYTE;
    GLenum wrapS = GL_CLAMP_TO_EDGE;
    GLenum wrapT = GL_CLAMP_TO_EDGE;
    GLenum minFilter = GL_LINEAR;
    GLenum magFilter = GL_LINEAR;
};

class Texture {
  public:
    using Format = TextureFormat;

    // An empty texture: no OpenGL object.
    Texture() = default;
    // Allocates width x height texels of the format, with no defined contents.
    Texture(int width, int height, const Format& format = Format());

    explicit operator bool() const { return bool(mObj); }
    GLuint getId() const;
    GLenum getTarget() const;
    GLint getInternalFormat() const;
    int getWidth() const;
    int getHeight() const;
    // Rows run bottom-up as OpenGL stores them; nothing the kit makes flips them.
    bool isFlipped() const { return false; }

    void bind() const;
    void unbind() const;

  private:
    struct Obj;
    std::shared_ptr<Obj> mObj;
};

} // namespace cinder::gl
