// A shared OpenGL texture.
#include "Texture.h"

#include "StateScope.h"

namespace cinder::gl {

// Every copy of a Texture shares this object, so copies name the same OpenGL texture;
// glDeleteTextures removes it only while its creating context is current.
struct Texture::Obj {
    ContextName<glDeleteTextures> name;
    GLenum target = GL_TEXTURE_2D;
    GLint internalFormat = GL_RGBA8;
    int width = 0, height = 0;
};

Texture::Texture(int width, int height, const Format& format) : mObj(std::make_shared<Obj>()) {
    mObj->target = format.target;
    mObj->internalFormat = format.internalFormat;
    mObj->width = width;
    mObj->height = height;

    // The setup below binds the new texture; this scope restores the caller's binding on
    // format.target afterwards.
    TextureBindingScope keepBinding(format.target);
    glGenTextures(1, &mObj->name.id);
    glBindTexture(format.target, mObj->name.id);
    glTexParameteri(format.target, GL_TEXTURE_WRAP_S, GLint(format.wrapS));
    glTexParameteri(format.target, GL_TEXTURE_WRAP_T, GLint(format.wrapT));
    glTexParameteri(format.target, GL_TEXTURE_MIN_FILTER, GLint(format.minFilter));
    glTexParameteri(format.target, GL_TEXTURE_MAG_FILTER, GLint(format.magFilter));
    // A null data pointer allocates storage only, so dataFormat and dataType describe pixels that
    // are never read.
    glTexImage2D(format.target, 0, format.internalFormat, width, height, 0, format.dataFormat, format.dataType,
                 nullptr);
}

// An empty texture answers 0, and GL_TEXTURE_2D as its target.
GLuint Texture::getId() const { return mObj ? mObj->name.id : 0; }
GLenum Texture::getTarget() const { return mObj ? mObj->target : GLenum(GL_TEXTURE_2D); }
GLint Texture::getInternalFormat() const { return mObj ? mObj->internalFormat : 0; }
int Texture::getWidth() const { return mObj ? mObj->width : 0; }
int Texture::getHeight() const { return mObj ? mObj->height : 0; }

void Texture::bind() const { glBindTexture(getTarget(), getId()); }
void Texture::unbind() const { glBindTexture(getTarget(), 0); }

} // namespace cinder::gl
