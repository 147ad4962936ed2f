// A shared OpenGL texture.
#include "Texture.h"

#include <SDL.h>

namespace cinder::gl {

struct Texture::Obj {
    GLuint id = 0;
    GLenum target = GL_TEXTURE_2D;
    GLint internalFormat = GL_RGBA8;
    int width = 0, height = 0;
    // Names are only meaningful in the context that made them: another context may have given the
    // same name to one of its own textures, and a texture outliving its context died with it.
    SDL_GLContext context = SDL_GL_GetCurrentContext();

    ~Obj() {
        if (id && context && SDL_GL_GetCurrentContext() == context)
            glDeleteTextures(1, &id);
    }
};

Texture::Texture(int width, int height, const Format& format) : mObj(std::make_shared<Obj>()) {
    mObj->target = format.target;
    mObj->internalFormat = format.internalFormat;
    mObj->width = width;
    mObj->height = height;

    GLint previous = 0;
    glGetIntegerv(format.target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_RECTANGLE, &previous);
    glGenTextures(1, &mObj->id);
    glBindTexture(format.target, mObj->id);
    glTexParameteri(format.target, GL_TEXTURE_WRAP_S, GLint(format.wrapS));
    glTexParameteri(format.target, GL_TEXTURE_WRAP_T, GLint(format.wrapT));
    glTexParameteri(format.target, GL_TEXTURE_MIN_FILTER, GLint(format.minFilter));
    glTexParameteri(format.target, GL_TEXTURE_MAG_FILTER, GLint(format.magFilter));
    glTexImage2D(format.target, 0, format.internalFormat, width, height, 0, format.dataFormat, format.dataType,
                 nullptr);
    glBindTexture(format.target, GLuint(previous));
}

GLuint Texture::getId() const { return mObj ? mObj->id : 0; }
GLenum Texture::getTarget() const { return mObj ? mObj->target : GLenum(GL_TEXTURE_2D); }
GLint Texture::getInternalFormat() const { return mObj ? mObj->internalFormat : 0; }
int Texture::getWidth() const { return mObj ? mObj->width : 0; }
int Texture::getHeight() const { return mObj ? mObj->height : 0; }

void Texture::bind() const { glBindTexture(getTarget(), getId()); }
void Texture::unbind() const { glBindTexture(getTarget(), 0); }

} // namespace cinder::gl
