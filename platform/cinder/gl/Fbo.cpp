// Off-screen frame buffer with a colour and a depth texture.
#include "Fbo.h"

#include <cstdio>

#include "EntryPoints.h"
#include "StateScope.h"

namespace cinder::gl {

namespace {

// The names the rest of this file calls, through the driver's entry points.
void glGenFramebuffersEXT(GLsizei n, GLuint* ids) { entryPoints().genFramebuffersEXT(n, ids); }
void glDeleteFramebuffersEXT(GLsizei n, const GLuint* ids) { entryPoints().deleteFramebuffersEXT(n, ids); }
void glBindFramebufferEXT(GLenum target, GLuint id) { entryPoints().bindFramebufferEXT(target, id); }
void glFramebufferTexture2DEXT(GLenum target, GLenum attachment, GLenum texTarget, GLuint texture, GLint level) {
    entryPoints().framebufferTexture2DEXT(target, attachment, texTarget, texture, level);
}
GLenum glCheckFramebufferStatusEXT(GLenum target) { return entryPoints().checkFramebufferStatusEXT(target); }

} // namespace

// Called by FramebufferBindingScope's destructor to put the caller's binding back. Like every
// other binding in this file, it goes through the driver's EXT entry point.
void bindFramebufferName(GLuint id) { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, id); }

// Every copy of an Fbo shares this object through mObj, so copies name the same buffer and
// textures. Members are destroyed in reverse order, so the textures go before the frame-buffer
// name, and that name is deleted only while its creating context is current.
struct Fbo::Obj {
    ContextName<glDeleteFramebuffersEXT> name;
    int width = 0, height = 0;
    Texture color;
    Texture depth;
    // Made on the first copyTexture call and reused by later ones.
    Texture copy;
};

namespace {

// Text for the exception thrown on an incomplete buffer; a status not listed here reads "unknown
// status".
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
    // Checked before any frame-buffer call, since each wrapper above calls through a driver
    // pointer that may still be null.
    if (!entryPoints().completeEXT())
        throw FboExceptionInvalidSpecification("The OpenGL driver offers no frame buffer objects");
    // The buffer is built in a local and stored in mObj only once complete; if a later step
    // throws, destroying the local releases the name and any texture already made.
    auto obj = std::make_shared<Obj>();
    obj->width = width;
    obj->height = height;

    // Restores the caller's binding on every exit, throws included, undoing the bind below.
    FramebufferBindingScope keepBinding;
    // Only this buffer's own creation is judged below.
    discardPendingErrors();
    glGenFramebuffersEXT(1, &obj->name.id);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, obj->name.id);

    if (color) {
        Texture::Format format;
        format.internalFormat = alpha ? GL_RGBA8 : GL_RGB8;
        format.dataFormat = alpha ? GL_RGBA : GL_RGB;
        obj->color = Texture(width, height, format);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, obj->color.getId(), 0);
    } else {
        // The draw and read buffers belong to the bound frame buffer object; they are set to none
        // because a colour draw buffer with nothing attached leaves the buffer incomplete.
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
    // A complete status with a pending error is read as a failed texture allocation, which the
    // status check alone does not report.
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT || glGetError() != GL_NO_ERROR) {
        char text[160];
        // snprintf truncates the message to fit the 160-byte buffer.
        std::snprintf(text, sizeof text, "Frame buffer of %d x %d is incomplete: %s", width, height,
                      status == GL_FRAMEBUFFER_COMPLETE_EXT ? "texture allocation failed" : statusName(status));
        throw FboExceptionInvalidSpecification(text);
    }

    {
        // The scopes set up the clear and undo it at the closing brace; scissoring is off so the
        // clear reaches the whole buffer.
        ClearValuesScope transparentBlack(ColorA(0.0f, 0.0f, 0.0f, 0.0f), 1.0);
        ViewportScope whole(0, 0, width, height);
        EnableScope noScissor(GL_SCISSOR_TEST, false);
        // With neither colour nor depth the mask is 0 and nothing is cleared.
        glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    }
    mObj = std::move(obj);
}

// An empty buffer answers 0 for its size and id.
int Fbo::getWidth() const { return mObj ? mObj->width : 0; }
int Fbo::getHeight() const { return mObj ? mObj->height : 0; }
GLuint Fbo::getId() const { return mObj ? mObj->name.id : 0; }

// Every member that needs the buffer goes through here; `what` completes the FboException message,
// e.g. "An empty frame buffer has no depth texture".
Fbo::Obj& Fbo::obj(const char* what) const {
    if (!mObj)
        throw FboException(std::string("An empty frame buffer has no ") + what);
    return *mObj;
}

// A buffer made without colour returns its empty Texture rather than throwing.
Texture& Fbo::getTexture(int) { return obj("colour texture").color; }
Texture& Fbo::getDepthTexture() { return obj("depth texture").depth; }

Texture& Fbo::copyTexture() {
    Obj& obj = this->obj("picture to copy");
    if (!obj.color)
        throw FboException("A frame buffer without colour has no picture to copy");
    if (!obj.copy) {
        Texture::Format format;
        format.internalFormat = obj.color.getInternalFormat();
        // Matches the colour texture: RGB8 gets GL_RGB, anything else GL_RGBA.
        format.dataFormat = format.internalFormat == GL_RGB8 ? GL_RGB : GL_RGBA;
        obj.copy = Texture(obj.width, obj.height, format);
    }
    FramebufferBindingScope keepFramebuffer;
    // The copy reads from this buffer, so it is bound for the call; both scopes put the caller's
    // frame-buffer and texture bindings back.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, obj.name.id);
    TextureBindingScope keepTexture(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, obj.copy.getId());
    // Each call overwrites the whole copy, width x height from the origin.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, obj.width, obj.height);
    return obj.copy;
}

void Fbo::bindFramebuffer() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, obj("frame buffer to bind").name.id); }
void Fbo::unbindFramebuffer() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer()); }

namespace {
// One value for the whole process, 0 until setWindowFramebuffer is called.
GLuint sWindowFramebuffer = 0;
}

GLuint windowFramebuffer() { return sWindowFramebuffer; }
void setWindowFramebuffer(GLuint id) { sWindowFramebuffer = id; }

void discardPendingErrors() {
    for (int k = 0; k < 32 && glGetError() != GL_NO_ERROR; ++k) {
    }
}

} // namespace cinder::gl
