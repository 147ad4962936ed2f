// The OpenGL entry points the kit finds in the driver at run time.
#include "EntryPoints.h"

#include <SDL.h>

namespace cinder::gl {

namespace {

// F is the slot's function-pointer type; a name the driver does not offer leaves the slot null.
template <typename F>
void load(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

} // namespace

// True only when all five EXT framebuffer entry points were found.
bool EntryPoints::completeEXT() const {
    return genFramebuffersEXT && deleteFramebuffersEXT && bindFramebufferEXT && framebufferTexture2DEXT &&
           checkFramebufferStatusEXT;
}

// True only when every core entry point listed here was found.
bool EntryPoints::complete() const {
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && checkFramebufferStatus && genRenderbuffers &&
           deleteRenderbuffers && bindRenderbuffer && renderbufferStorageMultisample && framebufferRenderbuffer &&
           blitFramebuffer && framebufferTexture2D && useProgram && activeTexture;
}

// Fills one shared table on demand; each call retries whichever set is still incomplete, so a
// later call can find entry points an earlier one missed. The EXT set is retried only while
// glBindFramebufferEXT is missing.
const EntryPoints& entryPoints() {
    static EntryPoints e;
    if (!e.bindFramebufferEXT) {
        load(e.genFramebuffersEXT, "glGenFramebuffersEXT");
        load(e.deleteFramebuffersEXT, "glDeleteFramebuffersEXT");
        load(e.bindFramebufferEXT, "glBindFramebufferEXT");
        load(e.framebufferTexture2DEXT, "glFramebufferTexture2DEXT");
        load(e.checkFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
    }
    if (!e.complete()) {
        load(e.genFramebuffers, "glGenFramebuffers");
        load(e.deleteFramebuffers, "glDeleteFramebuffers");
        load(e.bindFramebuffer, "glBindFramebuffer");
        load(e.checkFramebufferStatus, "glCheckFramebufferStatus");
        load(e.genRenderbuffers, "glGenRenderbuffers");
        load(e.deleteRenderbuffers, "glDeleteRenderbuffers");
        load(e.bindRenderbuffer, "glBindRenderbuffer");
        load(e.renderbufferStorageMultisample, "glRenderbufferStorageMultisample");
        load(e.framebufferRenderbuffer, "glFramebufferRenderbuffer");
        load(e.blitFramebuffer, "glBlitFramebuffer");
        load(e.framebufferTexture2D, "glFramebufferTexture2D");
        load(e.useProgram, "glUseProgram");
        load(e.activeTexture, "glActiveTexture");
    }
    return e;
}

} // namespace cinder::gl
