// Off-screen frame buffer with a colour and a depth texture.
#include "Fbo.h"

#include <SDL.h>

#include <cstdio>

namespace cinder::gl {

namespace {

// The frame-buffer entry points come from the driver at run time: the OpenGL library the kit links
// exports only core functions, not the EXT ones.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSEXTPROC gen = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC texture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC status = nullptr;
};

const FramebufferCalls& framebufferCalls() {
    // Looked up again until found: before the video subsystem is up there is nothing to find.
    static FramebufferCalls calls;
    if (!calls.bind) {
        FramebufferCalls& c = calls;
        c.gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(SDL_GL_GetProcAddress("glGenFramebuffersEXT"));
        c.remove = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSEXTPROC>(SDL_GL_GetProcAddress("glDeleteFramebuffersEXT"));
        c.bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(SDL_GL_GetProcAddress("glBindFramebufferEXT"));
        c.texture2D =
            reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>(SDL_GL_GetProcAddress("glFramebufferTexture2DEXT"));
        c.status =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>(SDL_GL_GetProcAddress("glCheckFramebufferStatusEXT"));
    }
    return calls;
}

void glGenFramebuffersEXT(GLsizei n, GLuint* ids) { framebufferCalls().gen(n, ids); }
void glDeleteFramebuffersEXT(GLsizei n, const GLuint* ids) { framebufferCalls().remove(n, ids); }
void glBindFramebufferEXT(GLenum target, GLuint id) { framebufferCalls().bind(target, id); }
void glFramebufferTexture2DEXT(GLenum target, GLenum attachment, GLenum texTarget, GLuint texture, GLint level) {
    framebufferCalls().texture2D(target, attachment, texTarget, texture, level);
}
GLenum glCheckFramebufferStatusEXT(GLenum target) { return framebufferCalls().status(target); }

} // namespace

struct Fbo::Obj {
    GLuint id = 0;
    int width = 0, height = 0;
    Texture color;
    Texture depth;
    Texture copy;
    // As for textures: delete the name only in the context that made it.
    SDL_GLContext context = SDL_GL_GetCurrentContext();

    ~Obj() {
        if (id && context && SDL_GL_GetCurrentContext() == context)
            glDeleteFramebuffersEXT(1, &id);
    }
};

namespace {

// Keeps the caller's frame buffer binding across an operation on another buffer.
class FramebufferBindingScope {
  public:
    FramebufferBindingScope() { glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &mPrevious); }
    ~FramebufferBindingScope() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(mPrevious)); }

  private:
    GLint mPrevious = 0;
};

const char* statusName(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT: return "incomplete attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT: return "missing attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT: return "incomplete dimensions";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT: return "incomplete formats";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT: return "incomplete draw buffer";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT: return "incomplete read buffer";
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT: return "unsupported";
    default: return "unknown status";
    }
}

} // namespace

Fbo::Fbo(int width, int height, bool alpha, bool color, bool depth) {
    const FramebufferCalls& calls = framebufferCalls();
    if (!calls.gen || !calls.remove || !calls.bind || !calls.texture2D || !calls.status)
        throw FboExceptionInvalidSpecification("The OpenGL driver offers no frame buffer objects");
    auto obj = std::make_shared<Obj>();
    obj->width = width;
    obj->height = height;

    FramebufferBindingScope keepBinding;
    // Flush errors left by earlier calls so that only this buffer's own creation is judged below.
    for (int k = 0; k < 32 && glGetError() != GL_NO_ERROR; ++k) {
    }
    glGenFramebuffersEXT(1, &obj->id);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, obj->id);

    if (color) {
        Texture::Format format;
        format.internalFormat = alpha ? GL_RGBA8 : GL_RGB8;
        format.dataFormat = alpha ? GL_RGBA : GL_RGB;
        obj->color = Texture(width, height, format);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, obj->color.getId(), 0);
    } else {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (depth) {
        Texture::Format format;
        format.internalFormat = GL_DEPTH_COMPONENT24;
        format.dataFormat = GL_DEPTH_COMPONENT;
        format.dataType = GL_FLOAT;
        obj->depth = Texture(width, height, format);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, obj->depth.getId(), 0);
    }

    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT || glGetError() != GL_NO_ERROR) {
        char text[160];
        std::snprintf(text, sizeof text, "Frame buffer of %d x %d is incomplete: %s", width, height,
                      status == GL_FRAMEBUFFER_COMPLETE_EXT ? "texture allocation failed" : statusName(status));
        throw FboExceptionInvalidSpecification(text);
    }

    GLfloat clearColor[4];
    GLfloat clearDepth = 1.0f;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClearDepth(clearDepth);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);

    mObj = std::move(obj);
}

int Fbo::getWidth() const { return mObj ? mObj->width : 0; }
int Fbo::getHeight() const { return mObj ? mObj->height : 0; }
GLuint Fbo::getId() const { return mObj ? mObj->id : 0; }

Texture& Fbo::getTexture(int) { return mObj->color; }
Texture& Fbo::getDepthTexture() { return mObj->depth; }

Texture& Fbo::copyTexture() {
    Obj& obj = *mObj;
    if (!obj.color)
        throw FboException("A frame buffer without colour has no picture to copy");
    if (!obj.copy) {
        Texture::Format format;
        format.internalFormat = obj.color.getInternalFormat();
        format.dataFormat = format.internalFormat == GL_RGB8 ? GL_RGB : GL_RGBA;
        obj.copy = Texture(obj.width, obj.height, format);
    }
    FramebufferBindingScope keepBinding;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, obj.id);
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glBindTexture(GL_TEXTURE_2D, obj.copy.getId());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, obj.width, obj.height);
    glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
    return obj.copy;
}

void Fbo::bindFramebuffer() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mObj->id); }
void Fbo::unbindFramebuffer() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer()); }

namespace {
GLuint sWindowFramebuffer = 0;
}

GLuint windowFramebuffer() { return sWindowFramebuffer; }
void setWindowFramebuffer(GLuint id) { sWindowFramebuffer = id; }

} // namespace cinder::gl
