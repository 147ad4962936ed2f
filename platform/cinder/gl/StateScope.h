// Guards that keep a piece of the caller's OpenGL state across the kit's own drawing: each reads the
// state when made and puts it back when it goes, exceptions included. The caller's state is the
// application's, and the display tests hold the kit to leaving it exactly as found.
#pragma once

#include <SDL.h>

#include "gl.h"

namespace cinder::gl {

// A guard is neither copied nor moved: each restores exactly once, where it was made.
class Pinned {
  protected:
    Pinned() = default;
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;
};

// Binds the window's frame buffer or another one; the frame-buffer entry points are the driver's.
void bindFramebufferName(GLuint id);

class FramebufferBindingScope : Pinned {
  public:
    FramebufferBindingScope() { glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &mPrevious); }
    ~FramebufferBindingScope() { bindFramebufferName(GLuint(mPrevious)); }

  private:
    GLint mPrevious = 0;
};

// The texture bound to a 2D or rectangle target.
class TextureBindingScope : Pinned {
  public:
    explicit TextureBindingScope(GLenum target) : mTarget(target) {
        glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_RECTANGLE, &mPrevious);
    }
    ~TextureBindingScope() { glBindTexture(mTarget, GLuint(mPrevious)); }

  private:
    GLenum mTarget;
    GLint mPrevious = 0;
};

// A capability switched to `on` for the scope. It is put back whatever happened to it inside.
class EnableScope : Pinned {
  public:
    EnableScope(GLenum capability, bool on) : mCapability(capability), mWas(glIsEnabled(capability)) {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }
    ~EnableScope() {
        if (mWas)
            glEnable(mCapability);
        else
            glDisable(mCapability);
    }

  private:
    GLenum mCapability;
    GLboolean mWas;
};

// A client array switched on for the scope; one that was off is switched off again.
class ClientStateScope : Pinned {
  public:
    explicit ClientStateScope(GLenum array) : mArray(array), mWas(glIsEnabled(array)) { glEnableClientState(array); }
    ~ClientStateScope() {
        if (!mWas)
            glDisableClientState(mArray);
    }

  private:
    GLenum mArray;
    GLboolean mWas;
};

class UnpackAlignmentScope : Pinned {
  public:
    explicit UnpackAlignmentScope(GLint alignment) {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &mPrevious);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }
    ~UnpackAlignmentScope() { glPixelStorei(GL_UNPACK_ALIGNMENT, mPrevious); }

  private:
    GLint mPrevious = 4;
};

class ViewportScope : Pinned {
  public:
    ViewportScope(GLint x, GLint y, GLsizei width, GLsizei height) {
        glGetIntegerv(GL_VIEWPORT, mPrevious);
        glViewport(x, y, width, height);
    }
    ~ViewportScope() { glViewport(mPrevious[0], mPrevious[1], mPrevious[2], mPrevious[3]); }

  private:
    GLint mPrevious[4] = {};
};

class ScissorBoxScope : Pinned {
  public:
    ScissorBoxScope() { glGetIntegerv(GL_SCISSOR_BOX, mPrevious); }
    ~ScissorBoxScope() { glScissor(mPrevious[0], mPrevious[1], mPrevious[2], mPrevious[3]); }

  private:
    GLint mPrevious[4] = {};
};

// The values glClear writes.
class ClearValuesScope : Pinned {
  public:
    ClearValuesScope(const ColorA& color, GLdouble depth) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, mColor);
        glGetDoublev(GL_DEPTH_CLEAR_VALUE, &mDepth);
        glClearColor(color.r, color.g, color.b, color.a);
        glClearDepth(depth);
    }
    ~ClearValuesScope() {
        glClearColor(mColor[0], mColor[1], mColor[2], mColor[3]);
        glClearDepth(mDepth);
    }

  private:
    GLfloat mColor[4] = {};
    GLdouble mDepth = 1.0;
};

// Colour and depth writes all switched on: a clear or blit then reaches every channel.
class WriteMaskScope : Pinned {
  public:
    WriteMaskScope() {
        glGetBooleanv(GL_COLOR_WRITEMASK, mColor);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mDepth);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
    }
    ~WriteMaskScope() {
        glColorMask(mColor[0], mColor[1], mColor[2], mColor[3]);
        glDepthMask(mDepth);
    }

  private:
    GLboolean mColor[4] = {};
    GLboolean mDepth = GL_TRUE;
};

// The current colour, which drawing from a colour array leaves undefined.
class CurrentColorScope : Pinned {
  public:
    CurrentColorScope() { glGetFloatv(GL_CURRENT_COLOR, mPrevious); }
    ~CurrentColorScope() { glColor4fv(mPrevious); }

  private:
    GLfloat mPrevious[4] = {};
};

// An OpenGL name owned by the context that made it. Names mean something only there: another
// context may have given the same name to one of its own objects, and an object outliving its
// context died with it. So the name is deleted only while that context is current.
template <void (*Delete)(GLsizei, const GLuint*)>
class ContextName : Pinned {
  public:
    ContextName() = default;
    ~ContextName() {
        if (id && mContext && SDL_GL_GetCurrentContext() == mContext)
            Delete(1, &id);
    }

    GLuint id = 0;

  private:
    SDL_GLContext mContext = SDL_GL_GetCurrentContext();
};

} // namespace cinder::gl
