// The drawing operations against a real OpenGL context: matrices, frame buffer, textures, discs.
#include <cmath>
#include <functional>

#include "gl/Fbo.h"
#include "gl/StateScope.h"
#include "gl/Texture.h"
#include "gl/gl.h"
#include "gl_context_fixture.h"

namespace {

using cinder::ColorA;
using cinder::Quatf;
using cinder::Rectf;
using cinder::Vec2f;
using cinder::Vec3f;
namespace gl = cinder::gl;

// Compares two column-major 4 x 4 matrices element by element; a tolerance of 0 demands that the
// matrix is bit-for-bit the same, which the no-rotation tests use.
void expectNear(const std::array<float, 16>& a, const std::array<float, 16>& b, float tolerance) {
    for (std::size_t k = 0; k < 16; ++k)
        EXPECT_NEAR(a[k], b[k], tolerance) << "element " << k;
}

using GlMatrixTest = GlContextTest;

// glRotatef normalises its axis, so the non-unit axes (1, 2, 3) and (-2, 0.5, 7) check that the
// kit's matrix normalises the same way and keeps the driver's sign for negative angles.
TEST_F(GlMatrixTest, RotationMatrixMatchesTheDriverForRealAxes) {
    struct Case {
        float degrees;
        Vec3f axis;
    };
    const Case cases[] = {{30.0f, {0, 0, 1}}, {-75.0f, {1, 2, 3}}, {180.0f, {0, 1, 0}}, {123.4f, {-2, 0.5f, 7}}};
    for (const Case& c : cases) {
        // Each case starts from the identity so that the model-view matrix read back is the
        // driver's rotation alone and not a product with the previous case.
        glLoadIdentity();
        glRotatef(c.degrees, c.axis.x, c.axis.y, c.axis.z);
        const std::array<float, 16> driver = modelView();
        expectNear(gl::rotationMatrix(c.degrees, c.axis), driver, 1e-5f);
    }
}

// The zero quaternion turns into 180 degrees about a zero axis, which leaves only -I; multiplied
// onto the translation it flips the first three columns and keeps (10, 20, 0) as the last one.
TEST_F(GlMatrixTest, QuaternionRotationOfTheSetUpValueIsAPointReflection) {
    glLoadIdentity();
    glTranslatef(10.0f, 20.0f, 0.0f);
    gl::rotate(Quatf(0.0f, 0.0f, 0.0f, 0.0f));
    // A point p now lands at (10, 20) - p.
    expectNear(modelView(), {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 10, 20, 0, 1}, 1e-6f);
}

// Both quaternions report no rotation, the identity because it has none and w = 2 because it lies
// outside the unit range, so rotate must leave the matrix untouched, checked exactly.
TEST_F(GlMatrixTest, QuaternionsThatDoNotRotateLeaveTheMatrix) {
    for (const Quatf& q : {Quatf(1.0f, 0.0f, 0.0f, 0.0f), Quatf(2.0f, 0.0f, 0.0f, 1.0f)}) {
        glLoadIdentity();
        glTranslatef(3.0f, 4.0f, 0.0f);
        const std::array<float, 16> before = modelView();
        gl::rotate(q);
        expectNear(modelView(), before, 0.0f);
    }
}

// pushMatrices is made before the projection is replaced by the identity; popMatrices must bring
// back both stacks and leave GL_MODELVIEW as the current mode.
TEST_F(GlMatrixTest, TransformsAndTheMatrixStacks) {
    glLoadIdentity();
    gl::pushMatrices();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // The two translations add to (6, 7, 2); the quarter turn maps the x column to (0, 1, 0) and
    // the y column to (-1, 0, 0); scaling by -0.9 gives (0, -0.9, 0) and (0.9, 0, 0), and the
    // Vec2f scale zeroes the z column, as the expected matrix shows.
    gl::translate(Vec2f(5.0f, 6.0f));
    gl::translate(Vec3f(1.0f, 1.0f, 2.0f));
    gl::rotate(90.0f);
    gl::scale(Vec2f(-0.9f, -0.9f));
    // translate (6, 7, 2), then a quarter turn about z, then scale (-0.9, -0.9, 0).
    expectNear(modelView(), {0, -0.9f, 0, 0, 0.9f, 0, 0, 0, 0, 0, 0, 0, 6, 7, 2, 1}, 1e-6f);
    gl::popMatrices();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    expectNear(modelView(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.0f);
    std::array<float, 16> projection {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    // glOrtho over the 256-pixel-wide window makes the first projection element 2 / 256, so this
    // value shows that the fixture's projection returned and not the identity.
    EXPECT_NEAR(projection[0], 2.0f / kWindowW, 1e-7f) << "the projection was not restored";
}

TEST_F(GlMatrixTest, BlendingOnAndOff) {
    gl::enableAlphaBlending();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    gl::disableAlphaBlending();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

using GlFboTest = GlContextTest;

// Binds the texture to read it and then binds 0, so the caller's GL_TEXTURE_2D binding is not kept
// across the call.
GLint texLevelParameter(GLuint texture, GLenum name) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

GLint texParameter(GLuint texture, GLenum name) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

TEST_F(GlFboTest, FormatOfTheFeedbackBuffer) {
    struct Case {
        bool alpha;
        GLint colorFormat;
    };
    for (const Case& c : {Case {true, GL_RGBA8}, Case {false, GL_RGB8}}) {
        // The second argument picks the colour format: with alpha the texture is GL_RGBA8, without
        // it GL_RGB8, at the requested 64 x 48 size.
        gl::Fbo fbo(64, 48, c.alpha, true, true);
        ASSERT_TRUE(fbo);
        EXPECT_EQ(fbo.getWidth(), 64);
        EXPECT_EQ(fbo.getHeight(), 48);
        gl::Texture& color = fbo.getTexture();
        EXPECT_EQ(color.getTarget(), GLenum(GL_TEXTURE_2D));
        EXPECT_EQ(texLevelParameter(color.getId(), GL_TEXTURE_INTERNAL_FORMAT), c.colorFormat);
        EXPECT_EQ(texLevelParameter(color.getId(), GL_TEXTURE_WIDTH), 64);
        EXPECT_EQ(texParameter(color.getId(), GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(texParameter(color.getId(), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(texParameter(color.getId(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(texParameter(color.getId(), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        gl::Texture& depth = fbo.getDepthTexture();
        ASSERT_TRUE(depth);
        // The depth attachment is a texture of its own, with a 24-bit depth format.
        EXPECT_EQ(texLevelParameter(depth.getId(), GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH_COMPONENT24);
        fbo.bindFramebuffer();
        GLint samples = -1;
        glGetIntegerv(GL_SAMPLES, &samples);
        // While the buffer is bound GL_SAMPLES reads 0, so it is not multisampled.
        EXPECT_EQ(samples, 0);
        gl::Fbo::unbindFramebuffer();
    }
}

// The clear colour and viewport are recorded before the second buffer is made, so the checks at
// the end show what making and binding it left behind.
TEST_F(GlFboTest, FirstPictureIsTransparentBlack) {
    // Dirty the memory a new texture might reuse, then make the buffer.
    {
        gl::Fbo dirty(32, 32, true, true, true);
        dirty.bindFramebuffer();
        glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        gl::Fbo::unbindFramebuffer();
    }
    glClearColor(0.2f, 0.3f, 0.4f, 0.5f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    gl::Fbo fbo(32, 32, true, true, true);
    fbo.bindFramebuffer();
    // ASSERT stops at the first non-zero byte instead of printing one failure for each of the 4096
    // bytes.
    for (unsigned char byte : readPixels(32, 32))
        ASSERT_EQ(byte, 0);
    gl::Fbo::unbindFramebuffer();
    // The clear colour and viewport the caller had are kept, and the window stays bound.
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.2f);
    EXPECT_FLOAT_EQ(clear[3], 0.5f);
    GLint after[4];
    glGetIntegerv(GL_VIEWPORT, after);
    EXPECT_EQ(after[2], viewport[2]);
    EXPECT_EQ(after[3], viewport[3]);
}

// A 0 x 0 buffer and one twice as wide as the largest texture must both throw the specification
// exception, and the buffer bound beforehand must still be bound after the failed construction.
TEST_F(GlFboTest, IncompleteBufferThrowsAndKeepsTheBinding) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case {0, 0}, Case {maxSize * 2, 4}}) {
        gl::Fbo good(8, 8, true, true, true);
        good.bindFramebuffer();
        EXPECT_THROW(gl::Fbo(c.w, c.h, true, true, true), gl::FboExceptionInvalidSpecification) << c.w << "x" << c.h;
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        EXPECT_EQ(GLuint(bound), good.getId());
        gl::Fbo::unbindFramebuffer();
    }
}

// An empty buffer reports zero size and id, while every call that needs a real buffer throws
// FboException.
TEST_F(GlFboTest, EmptyBufferAnswersZeroForItsSizeAndThrowsForTheRest) {
    gl::Fbo empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.getHeight(), 0);
    EXPECT_EQ(empty.getId(), 0u);
    struct Case {
        const char* name;
        void (*call)(gl::Fbo&);
    };
    const Case cases[] = {
        {"getTexture", [](gl::Fbo& f) { f.getTexture(); }},
        {"getDepthTexture", [](gl::Fbo& f) { f.getDepthTexture(); }},
        {"copyTexture", [](gl::Fbo& f) { f.copyTexture(); }},
        {"bindFramebuffer", [](gl::Fbo& f) { f.bindFramebuffer(); }},
    };
    // A real buffer is rebound before each call, so that any binding change an empty-buffer call
    // makes (for instance binding framebuffer 0) shows as a different binding.
    gl::Fbo bound(8, 8, true, true, true);
    for (const Case& c : cases) {
        bound.bindFramebuffer();
        EXPECT_THROW(c.call(empty), gl::FboException) << c.name;
        GLint binding = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
        EXPECT_EQ(GLuint(binding), bound.getId()) << c.name << " made a graphics call";
    }
    gl::Fbo::unbindFramebuffer();
}

// What each guard keeps: the caller's value goes in, the guard's body changes it, and the caller's
// value must be read back after the guard, also when the body leaves by an exception.
using GlStateScopeTest = GlContextTest;

// Each case puts the caller's state in place, runs a body that makes the guard, changes the state
// and throws an int, then checks that the caller's value came back; a body that finds the guard
// did not set its state returns without throwing, which fails EXPECT_THROW.
TEST_F(GlStateScopeTest, EachGuardPutsBackWhatItFound) {
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    struct Case {
        const char* name;
        std::function<void()> setCaller;
        std::function<void()> guardedChange; // makes the guard, changes its state, throws
        std::function<bool()> callerKept;
    };
    auto getInt = [](GLenum what) {
        GLint v = 0;
        glGetIntegerv(what, &v);
        return v;
    };
    const Case cases[] = {
        {"texture binding", [&] { glBindTexture(GL_TEXTURE_2D, textures[0]); },
         [&] {
             gl::TextureBindingScope keep(GL_TEXTURE_2D);
             glBindTexture(GL_TEXTURE_2D, textures[1]);
             throw 1;
         },
         [&] { return GLuint(getInt(GL_TEXTURE_BINDING_2D)) == textures[0]; }},
        {"enabled capability switched off", [] { glEnable(GL_SCISSOR_TEST); },
         [] {
             // With false the guard switches the capability off; if it is still on, the body
             // returns early.
             gl::EnableScope off(GL_SCISSOR_TEST, false);
             if (glIsEnabled(GL_SCISSOR_TEST))
                 return;
             throw 1;
         },
         [] { return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }},
        // Clearing a rectangle switches the scissor test on inside the guard.
        {"disabled capability switched on inside", [] { glDisable(GL_SCISSOR_TEST); },
         [] {
             // The caller had the scissor test off and the body switches it on under an off guard,
             // so the guard must restore the value it found rather than the opposite of its
             // argument.
             gl::EnableScope off(GL_SCISSOR_TEST, false);
             glEnable(GL_SCISSOR_TEST);
             throw 1;
         },
         [] { return glIsEnabled(GL_SCISSOR_TEST) == GL_FALSE; }},
        {"client array that was off", [] { glDisableClientState(GL_VERTEX_ARRAY); },
         [] {
             // The client-state guard switches the array on; a caller who had it off must find it
             // off again.
             gl::ClientStateScope on(GL_VERTEX_ARRAY);
             if (!glIsEnabled(GL_VERTEX_ARRAY))
                 return;
             throw 1;
         },
         [] { return glIsEnabled(GL_VERTEX_ARRAY) == GL_FALSE; }},
        {"client array that was on", [] { glEnableClientState(GL_VERTEX_ARRAY); },
         [] {
             gl::ClientStateScope on(GL_VERTEX_ARRAY);
             throw 1;
         },
         [] { return glIsEnabled(GL_VERTEX_ARRAY) == GL_TRUE; }},
        {"unpack alignment", [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 8); },
         [&] {
             // The caller's alignment of 8 differs from the guard's 1, so both the guard's setting
             // and its restoring can be seen.
             gl::UnpackAlignmentScope rows(1);
             if (getInt(GL_UNPACK_ALIGNMENT) != 1)
                 return;
             throw 1;
         },
         [&] { return getInt(GL_UNPACK_ALIGNMENT) == 8; }},
        {"clear values",
         [] {
             glClearColor(0.2f, 0.3f, 0.4f, 0.5f);
             glClearDepth(0.25);
         },
         [] {
             // Colour and depth clear values are guarded together; the caller's 0.25 depth and
             // 0.2-0.5 colour must both come back.
             gl::ClearValuesScope black(cinder::ColorA(0.0f, 0.0f, 0.0f, 1.0f), 1.0);
             throw 1;
         },
         [] {
             GLfloat c[4];
             GLdouble d = 0.0;
             glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
             glGetDoublev(GL_DEPTH_CLEAR_VALUE, &d);
             return c[0] == 0.2f && c[1] == 0.3f && c[2] == 0.4f && c[3] == 0.5f && d == 0.25;
         }},
        {"write masks",
         [] {
             glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
             glDepthMask(GL_FALSE);
         },
         [] {
             // The caller's masks are mixed per channel and the depth mask is off, so restoring
             // all channels individually is what the check demands.
             gl::WriteMaskScope all;
             throw 1;
         },
         [] {
             GLboolean c[4], d = GL_TRUE;
             glGetBooleanv(GL_COLOR_WRITEMASK, c);
             glGetBooleanv(GL_DEPTH_WRITEMASK, &d);
             return c[0] && !c[1] && c[2] && !c[3] && !d;
         }},
        {"viewport and scissor box",
         [] {
             glViewport(1, 2, 30, 40);
             glScissor(3, 4, 50, 60);
         },
         [] {
             // The scissor box guard takes no value; it only keeps the box, which the body then
             // changes to 1 x 1.
             gl::ViewportScope whole(0, 0, 8, 8);
             gl::ScissorBoxScope box;
             glScissor(0, 0, 1, 1);
             throw 1;
         },
         [&] {
             GLint v[4], b[4];
             glGetIntegerv(GL_VIEWPORT, v);
             glGetIntegerv(GL_SCISSOR_BOX, b);
             return v[0] == 1 && v[1] == 2 && v[2] == 30 && v[3] == 40 && b[0] == 3 && b[1] == 4 && b[2] == 50 &&
                    b[3] == 60;
         }},
        {"current colour", [] { glColor4f(0.5f, 0.25f, 0.75f, 1.0f); },
         [] {
             // The body sets a different colour and zero alpha; the guard must restore all four
             // components.
             gl::CurrentColorScope keep;
             glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
             throw 1;
         },
         [] {
             GLfloat c[4];
             glGetFloatv(GL_CURRENT_COLOR, c);
             return c[0] == 0.5f && c[1] == 0.25f && c[2] == 0.75f && c[3] == 1.0f;
         }},
    };
    // setCaller runs right before each case, because the previous case leaves its state in place.
    for (const Case& c : cases) {
        c.setCaller();
        EXPECT_THROW(c.guardedChange(), int) << c.name << ": the guard did not set its state";
        EXPECT_TRUE(c.callerKept()) << c.name;
    }
    glDeleteTextures(2, textures);
}

// Draws the kit's frame into a w x h buffer: origin top-left, y down.
class GlDrawTest : public GlContextTest {
  protected:
    // The buffer is wider than it is high, so swapped axes or a wrong row flip show in the
    // readings.
    static constexpr int W = 64, H = 32;
    void SetUp() override {
        GlContextTest::SetUp();
        // The buffer stays bound for the whole test and the frame is set to its size, so one unit
        // is one pixel of the buffer.
        fbo = gl::Fbo(W, H, true, true, true);
        fbo.bindFramebuffer();
        setPixelFrame(W, H);
    }
    // RGBA at (x, y) counted from the top-left in the kit's frame.
    std::array<int, 4> pixelAt(const std::vector<unsigned char>& pixels, int x, int y) const {
        // OpenGL stores the bottom row first, so the top-left y is flipped: with H = 32, y = 0
        // reads stored row 31, at byte (31 x 64 + x) x 4.
        const std::size_t k = (std::size_t(H - 1 - y) * W + std::size_t(x)) * 4;
        return {pixels[k], pixels[k + 1], pixels[k + 2], pixels[k + 3]};
    }
    // The buffer cleared to one colour with a solid disc of another drawn over it, read back.
    static std::vector<unsigned char> discOver(const ColorA& background, const ColorA& disc, const Vec2f& center,
                                               float radius) {
        // The background comes from a plain clear and the disc from the kit's fan in the current
        // colour, before the whole buffer is read back.
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        gl::color(disc);
        gl::drawSolidCircle(center, radius, 64);
        return readPixels(W, H);
    }
    gl::Fbo fbo;
};

TEST_F(GlDrawTest, CopyHoldsThePictureTheBufferHolds) {
    const std::vector<unsigned char> picture =
        discOver(ColorA(0.0f, 1.0f, 0.0f, 1.0f), ColorA(1.0f, 0.0f, 0.0f, 1.0f), Vec2f(16.0f, 16.0f), 8.0f);
    // Binding 77 as the caller's texture lets the test check that copyTexture puts that binding
    // back afterwards.
    glBindTexture(GL_TEXTURE_2D, 77);
    const gl::Texture& copy = fbo.copyTexture();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 77) << "the caller's texture binding was not restored";
    std::vector<unsigned char> copied(picture.size());
    glBindTexture(GL_TEXTURE_2D, copy.getId());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack alignment of 1 the copy is read in the same bottom-first RGBA layout as
    // readPixels, so the two vectors can be compared byte for byte.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, copied.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(copied, picture);
    // The copy is a texture of its own, not the buffer's colour attachment.
    EXPECT_NE(copy.getId(), fbo.getTexture().getId());
}

TEST_F(GlDrawTest, SolidCircleFillsItsDiscInTheCurrentColour) {
    const std::vector<unsigned char> pixels =
        discOver(ColorA(0.0f, 0.0f, 0.0f, 0.0f), ColorA(0.0f, 0.0f, 1.0f, 1.0f), Vec2f(20.0f, 12.0f), 6.0f);
    int covered = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::array<int, 4> p = pixelAt(pixels, x, y);
            if (p[2] == 0)
                continue;
            ++covered;
            // Distances are measured from the pixel centre; 6.8 leaves a margin beyond the radius
            // of 6 for edge pixels the rasteriser fills.
            const double d = std::hypot(x + 0.5 - 20.0, y + 0.5 - 12.0);
            EXPECT_LT(d, 6.8) << "pixel " << x << "," << y << " outside the disc";
        }
    // A disc of radius 6 covers pi x 36, about 113 pixels; 12 pixels either way allow for the
    // edge.
    EXPECT_NEAR(covered, 3.14159 * 36.0, 12.0);
    EXPECT_EQ(pixelAt(pixels, 20, 12), (std::array<int, 4> {0, 0, 255, 255}));
    // The fixture never enabled the vertex array, so drawing the disc must leave it off.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

TEST_F(GlDrawTest, TextureIntoARectangleMirrorsTopToBottom) {
    // A texture whose first stored row (the bottom of a picture) is red and the rest blue.
    std::vector<unsigned char> texels(std::size_t(W) * H * 4);
    // Stored row 0 is red and every other row blue, all fully opaque.
    for (int row = 0; row < H; ++row)
        for (int x = 0; x < W; ++x) {
            unsigned char* t = &texels[(std::size_t(row) * W + std::size_t(x)) * 4];
            t[0] = row == 0 ? 255 : 0;
            t[2] = row == 0 ? 0 : 255;
            t[3] = 255;
        }
    gl::Texture::Format format;
    // Nearest filtering keeps the one red row from blending into its blue neighbour.
    format.minFilter = format.magFilter = GL_NEAREST;
    gl::Texture texture(W, H, format);
    glBindTexture(GL_TEXTURE_2D, texture.getId());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Binding texture 5 and enabling the vertex array give draw a caller state that it must put
    // back.
    glBindTexture(GL_TEXTURE_2D, 5);
    glEnableClientState(GL_VERTEX_ARRAY);

    gl::color(1.0f, 1.0f, 1.0f, 1.0f);
    gl::draw(texture, Rectf(0.0f, 0.0f, float(W), float(H)));

    const std::vector<unsigned char> pixels = readPixels(W, H);
    // Texture coordinate (0, 0) sits at the top-left corner: the picture's bottom row shows on top.
    EXPECT_EQ(pixelAt(pixels, 10, 0), (std::array<int, 4> {255, 0, 0, 255}));
    // The bottom pixel row shows the blue rows, confirming the mirror and not a uniform colour.
    EXPECT_EQ(pixelAt(pixels, 10, H - 1), (std::array<int, 4> {0, 0, 255, 255}));
    // What the draw changed is put back.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 5);
    // draw must switch GL_TEXTURE_2D and the texture coordinate array off again, while keeping the
    // vertex array the caller had on.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    // The vertex array this test enabled is switched off here.
    glDisableClientState(GL_VERTEX_ARRAY);
}

TEST_F(GlDrawTest, TextureColoursAreScaledByTheCurrentColour) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl::Texture::Format format;
    gl::Texture texture(4, 4, format);
    std::vector<unsigned char> white(4 * 4 * 4, 255);
    glBindTexture(GL_TEXTURE_2D, texture.getId());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The texture is all white, so the pixel takes its colour from the current colour: red stays
    // 255 and alpha becomes 0.3 x 255 = 76.5, within 1.
    gl::color(1.0f, 1.0f, 1.0f, 0.3f);
    gl::draw(texture, Rectf(0.0f, 0.0f, float(W), float(H)));
    // (30, 15) lies well inside the drawn 64 x 32 rectangle, away from its edges.
    const std::array<int, 4> p = pixelAt(readPixels(W, H), 30, 15);
    EXPECT_EQ(p[0], 255);
    EXPECT_NEAR(p[3], 0.3 * 255, 1.0);
}

} // namespace
