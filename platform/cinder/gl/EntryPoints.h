// The OpenGL entry points the kit finds in the driver at run time.
#pragma once

#include "gl.h"

namespace cinder::gl {

// The OpenGL library the kit links exports only core functions, not the EXT ones, and no
// multisampled render buffers or blits: these come from the driver once a context exists.
struct EntryPoints {
    // Frame-buffer objects through the EXT extension: what Fbo draws with.
    PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffersEXT = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC deleteFramebuffersEXT = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebufferEXT = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC framebufferTexture2DEXT = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC checkFramebufferStatusEXT = nullptr;

    // Core frame-buffer objects, multisampled render buffers and blits, and what drawing a texture
    // plainly needs: how a picture reaches a window that shows it scaled.
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    PFNGLACTIVETEXTUREPROC activeTexture = nullptr;

    // Every EXT frame-buffer call was found.
    bool completeEXT() const;
    // Every core call was found.
    bool complete() const;
};

// Each group is looked up again until found (the EXT one until its bind call is): before the video
// subsystem is up there is nothing to find.
const EntryPoints& entryPoints();

} // namespace cinder::gl
