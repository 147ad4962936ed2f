// Fonts from TrueType data and texture fonts drawn at a baseline.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DataSource.h"
#include "Font.h"
#include "gl/Fbo.h"
#include "gl/TextureFont.h"
#include "gl_context_fixture.h"

namespace {

using cinder::DataSourceBuffer;
using cinder::Font;
using cinder::Vec2f;
namespace gl = cinder::gl;

// Reads the font file once into a function-local static, and every later call returns that same
// vector. If the file cannot be opened, the vector is empty.
const std::vector<unsigned char>& goRegular() {
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream in(SUNMAZE_FONT_FILE, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

// Wraps the shared bytes in a buffer source; the size is the pixel size the
// SizeCountsPixelsAt96Dpi test checks.
Font makeFont(float size) { return Font(DataSourceBuffer::create(goRegular().data(), goRegular().size()), size); }

TEST(FontTest, DataThatIsNoFontIsRejected) {
    // Guards the cases below: the truncated case copies the first 64 bytes, so the file must have
    // been read and be longer than that.
    ASSERT_GT(goRegular().size(), 1000u);
    const std::vector<unsigned char> noise(512, 0x5A);
    const std::vector<unsigned char> truncated(goRegular().begin(), goRegular().begin() + 64);
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
    struct Case {
        const char* what;
        const void* data;
        std::size_t size;
    };
    const Case cases[] = {
        {"nothing", goRegular().data(), 0},
        {"noise", noise.data(), noise.size()},
        {"a truncated font", truncated.data(), truncated.size()},
        {"a picture", png, sizeof png},
    };
    for (const Case& c : cases)
        EXPECT_THROW(Font(DataSourceBuffer::create(c.data, c.size), 146.0f), cinder::FontInvalidNameExc) << c.what;
    EXPECT_THROW(Font(nullptr, 146.0f), cinder::FontInvalidNameExc);
    EXPECT_THROW(makeFont(0.0f), cinder::FontInvalidNameExc);
}

TEST(FontTest, SizeCountsPixelsAt96Dpi) {
    const Font small = makeFont(20.0f), large = makeFont(146.0f);
    EXPECT_EQ(large.getName(), "Go Regular");
    EXPECT_EQ(large.getSize(), 146.0f);
    // Go's ascent is 0.932 em: 146 px gives about 136 px (at 72 dpi, 109.5 points would give 102).
    EXPECT_NEAR(large.getAscent(), 0.932 * 146.0, 3.0);
    // The ascent must scale with the size: 146 / 20 is 7.3, and the ratio must land within 0.4 of
    // it.
    EXPECT_NEAR(large.getAscent() / small.getAscent(), 146.0 / 20.0, 0.4);
    EXPECT_TRUE(large.hasGlyph(U'A'));
    EXPECT_TRUE(large.hasGlyph(U'\u00C5'));
    EXPECT_FALSE(large.hasGlyph(U'\u4E00'));
}

TEST(FontTest, FontKeepsItsOwnCopyOfTheData) {
    std::vector<unsigned char> bytes = goRegular();
    const Font font(DataSourceBuffer::create(bytes.data(), bytes.size()), 30.0f);
    // The caller's bytes are zeroed and freed before the font is queried, so the font must still
    // answer without them.
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();
    EXPECT_TRUE(font.hasGlyph(U'g'));
    EXPECT_EQ(font.getName(), "Go Regular");
}

class FontDrawTest : public GlContextTest {
  protected:
    static constexpr int W = 256, H = 128;
    // The context from the base SetUp must exist before the texture font and the Fbo are created.
    // The Fbo is bound so that drawing and readPixels both use it.
    void SetUp() override {
        GlContextTest::SetUp();
        font = gl::TextureFont::create(makeFont(48.0f));
        fbo = gl::Fbo(W, H, true, true, true);
        fbo.bindFramebuffer();
        setPixelFrame(W, H);
    }
    int inkedPixels() const {
        int inked = 0;
        const std::vector<unsigned char> pixels = readPixels(W, H);
        // Steps 4 bytes per RGBA pixel; a pixel counts as inked if its red or alpha is non-zero,
        // out of 256 x 128 = 32768 pixels.
        for (std::size_t k = 0; k < pixels.size(); k += 4)
            inked += pixels[k] != 0 || pixels[k + 3] != 0;
        return inked;
    }
    gl::TextureFontRef font;
    gl::Fbo fbo;
};

TEST_F(FontDrawTest, GlyphPagesAreRenderedAtCreation) {
    const gl::TextureFontRef big = gl::TextureFont::create(makeFont(146.0f));
    ASSERT_GE(big->getNumPages(), 1);
    for (int page = 0; page < big->getNumPages(); ++page) {
        EXPECT_EQ(big->getPage(page).getWidth(), 1024);
        EXPECT_EQ(big->getPage(page).getHeight(), 1024);
    }
    for (char32_t c : {U'A', U'z', U'0', U'~', U'\u00E5', U'\u00D8', U'\u201C'})
        EXPECT_TRUE(big->hasGlyph(c)) << "U+" << std::hex << unsigned(c);
    // Some ink made it onto the first page.
    std::vector<unsigned char> texels(1024 * 1024);
    glBindTexture(GL_TEXTURE_2D, big->getPage(0).getId());
    // Alpha texels are one byte each, so a packing alignment of 1 makes 1024 rows of 1024 bytes
    // fill the vector exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_GT(std::count_if(texels.begin(), texels.end(), [](unsigned char a) { return a > 128; }), 10000);
}

TEST_F(FontDrawTest, LayoutSnapsTheBaselineDownToWholeUnits) {
    // Snapping floors the origin: 10.7, 60.9 must give the same glyph corners as 10, 60.
    const auto snapped = font->layout("Hi", Vec2f(10.7f, 60.9f));
    const auto whole = font->layout("Hi", Vec2f(10.0f, 60.0f));
    ASSERT_EQ(snapped.size(), 2u);
    ASSERT_EQ(whole.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(snapped[k].x1, whole[k].x1);
        EXPECT_EQ(snapped[k].y1, whole[k].y1);
    }
    gl::TextureFont::DrawOptions loose;
    loose.pixelSnap = false;
    // With snapping off, the fraction survives, and the first glyph shifts right by exactly 0.7.
    EXPECT_FLOAT_EQ(font->layout("Hi", Vec2f(10.7f, 60.9f), loose)[0].x1, whole[0].x1 + 0.7f);
    // Glyphs hang above the baseline and run left to right.
    EXPECT_LT(whole[0].y1, 60.0f);
    // The next glyph may start up to one unit before the previous one ends.
    EXPECT_GT(whole[1].x1, whole[0].x2 - 1.0f);
    EXPECT_TRUE(font->layout("", Vec2f(10.0f, 60.0f)).empty());
    // Spaces give no quads to draw.
    EXPECT_TRUE(font->layout("   ", Vec2f(10.0f, 60.0f)).empty());
    // Characters the font lacks are skipped, the rest still drawn.
    EXPECT_EQ(font->layout("H\xE4\xB8\x80i", Vec2f(10.0f, 60.0f)).size(), 2u);
}

TEST_F(FontDrawTest, StringIsDrawnInTheCurrentColourAndEmptyDrawsNothing) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl::enableAlphaBlending();
    gl::color(1.0f, 0.0f, 0.0f, 1.0f);
    font->drawString("", Vec2f(10.0f, 80.0f));
    EXPECT_EQ(inkedPixels(), 0);

    font->drawString("Hello", Vec2f(10.0f, 80.0f));
    const std::vector<unsigned char> pixels = readPixels(W, H);
    int red = 0, other = 0;
    for (std::size_t k = 0; k < pixels.size(); k += 4) {
        // Transparent pixels are skipped; every pixel with alpha must be pure red, with no green
        // or blue at all.
        if (pixels[k + 3] == 0)
            continue;
        (pixels[k] > 0 && pixels[k + 1] == 0 && pixels[k + 2] == 0 ? red : other)++;
    }
    EXPECT_GT(red, 300);
    EXPECT_EQ(other, 0);
    // drawString must leave GL_TEXTURE_2D disabled when it returns.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    gl::disableAlphaBlending();
}

} // namespace
