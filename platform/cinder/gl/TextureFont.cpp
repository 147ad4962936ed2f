// A font rendered once into glyph pages, drawn as textured quads at a baseline.
#include "TextureFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "StateScope.h"

namespace cinder::gl {

// Each lead byte sets how many continuation bytes follow and keeps its payload bits; each
// continuation byte adds six bits. Example: "é" is C3 A9, so extra is 1, c starts at 0x03 and
// becomes (0x03 << 6) | 0x29 = 0xE9.
std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // Bytes from 0xF8 up, and stray continuation bytes 0x80..0xBF, take the extra == 0 path
        // and pass through as themselves.
        if (b >= 0xF8)
            extra = 0;
        char32_t c = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
        // A sequence cut off by the end of the string, or one with a byte that is not 10xxxxxx,
        // fails here. Only its lead byte is emitted, and decoding resumes at the next byte.
        bool ok = i + std::size_t(extra) < n;
        for (int k = 1; ok && k <= extra; ++k)
            ok = (s[i + std::size_t(k)] & 0xC0u) == 0x80u;
        if (!ok || extra == 0) {
            out.push_back(b);
            ++i;
            continue;
        }
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (s[i + std::size_t(k)] & 0x3Fu);
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    return out;
}

const std::string& TextureFont::defaultChars() {
    // Built once on the first call and returned by reference afterwards.
    static const std::string chars = [] {
        std::string s;
        for (char c = 32; c < 127; ++c)
            s.push_back(c);
        // Latin-1 letters (U+00C0..U+00FF), then the hyphen and the curly quotes.
        for (char32_t c = 0xC0; c <= 0xFF; ++c) {
            // Two-byte UTF-8 encoding: for U+00E9 this gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
            // 0xA9.
            s.push_back(char(0xC0 | (c >> 6)));
            s.push_back(char(0x80 | (c & 0x3F)));
        }
        s += "\u2010\u2018\u2019\u201C\u201D";
        return s;
    }();
    return chars;
}

TextureFont::TextureFont(const Font& font, const Format& format) : mFont(font), mFormat(format) {}
TextureFont::~TextureFont() = default;

TextureFontRef TextureFont::create(const Font& font, const Format& format, const std::string& supportedChars) {
    if (!font)
        throw FontExc("A texture font needs a font");
    TextureFontRef result(new TextureFont(font, format));
    FT_Face face = font.getFace();
    const int pageWidth = format.textureWidth, pageHeight = format.textureHeight;
    // Two texels between glyphs keep linear filtering from bleeding a neighbour in.
    constexpr int kPadding = 2;

    std::vector<std::vector<unsigned char>> pixels;
    // penX starts at the page width, so the first drawable glyph opens a new row and, with no
    // pages yet, the first page.
    int penX = pageWidth, penY = 0, rowHeight = 0;
    for (char32_t c : decodeUtf8(supportedChars)) {
        // A character listed twice keeps its first glyph.
        if (result->mGlyphs.count(c))
            continue;
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
        // Characters the font lacks or fails to render get no entry, so hasGlyph answers false and
        // layout skips them.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph glyph;
        glyph.index = index;
        // FreeType advances are 26.6 fixed point, so a value of 640 becomes 10 pixels.
        glyph.advance = float(slot->advance.x) / 64.0f;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = int(bitmap.width);
        glyph.height = int(bitmap.rows);
        // A glyph with an empty bitmap, such as a space, or one too big for a page keeps page -1
        // and is stored for its advance only.
        if (glyph.width > 0 && glyph.height > 0 && glyph.width + kPadding <= pageWidth &&
            glyph.height + kPadding <= pageHeight) {
            // Wrapping on a 1024-wide page: penX 1010 with a 20-wide glyph gives 1032 > 1024, so
            // the row moves down by the finished row's height and restarts at x 2.
            if (penX + glyph.width + kPadding > pageWidth) {
                penX = kPadding;
                penY += rowHeight;
                rowHeight = glyph.height + kPadding;
                // A row that no longer fits vertically starts a new zero-filled page at the top
                // padding.
                if (pixels.empty() || penY + glyph.height + kPadding > pageHeight) {
                    pixels.emplace_back(std::size_t(pageWidth) * std::size_t(pageHeight), 0);
                    penY = kPadding;
                }
            }
            // Each row is as tall as its tallest glyph plus padding.
            rowHeight = std::max(rowHeight, glyph.height + kPadding);
            glyph.page = int(pixels.size()) - 1;
            glyph.x = penX;
            glyph.y = penY;
            std::vector<unsigned char>& page = pixels.back();
            for (int row = 0; row < glyph.height; ++row) {
                // Source rows are pitch bytes apart, which can exceed the width; only width bytes
                // of each row are copied.
                const unsigned char* src = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
                std::memcpy(&page[std::size_t(penY + row) * std::size_t(pageWidth) + std::size_t(penX)], src,
                            std::size_t(glyph.width));
            }
            penX += glyph.width + kPadding;
        }
        result->mGlyphs.emplace(c, glyph);
    }

    TextureBindingScope keepBinding(GL_TEXTURE_2D);
    // Page rows are tightly packed single bytes, so the unpack alignment is 1 for the upload; the
    // caller's value returns afterwards.
    UnpackAlignmentScope byteRows(1);
    for (const std::vector<unsigned char>& page : pixels) {
        Texture::Format texFormat;
        // Each texel is one alpha byte: the glyph's coverage becomes alpha, and the colour comes
        // from the current colour at draw time.
        texFormat.internalFormat = GL_ALPHA8;
        texFormat.dataFormat = GL_ALPHA;
        Texture texture(pageWidth, pageHeight, texFormat);
        glBindTexture(GL_TEXTURE_2D, texture.getId());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pageWidth, pageHeight, GL_ALPHA, GL_UNSIGNED_BYTE, page.data());
        // Texture copies share their object, so the page outlives the local.
        result->mPages.push_back(texture);
    }
    return result;
}

std::vector<TextureFont::GlyphQuad> TextureFont::layout(const std::string& str, const Vec2f& baseline,
                                                        const DrawOptions& options) const {
    std::vector<GlyphQuad> quads;
    // Snapping floors only the pen's start; later glyphs follow fractional advances and are not
    // snapped.
    float penX = options.pixelSnap ? std::floor(baseline.x) : baseline.x;
    const float penY = options.pixelSnap ? std::floor(baseline.y) : baseline.y;
    const float s = options.scale;
    FT_Face face = mFont.getFace();
    // Kerning needs a face that carries kerning data; a previousIndex of 0 means there is no glyph
    // before.
    const bool kerning = face && FT_HAS_KERNING(face);
    unsigned int previousIndex = 0;
    for (char32_t c : decodeUtf8(str)) {
        const auto found = mGlyphs.find(c);
        if (found == mGlyphs.end())
            continue;
        const Glyph& glyph = found->second;
        if (kerning && previousIndex) {
            FT_Vector delta {};
            if (FT_Get_Kerning(face, previousIndex, glyph.index, FT_KERNING_DEFAULT, &delta) == 0)
                penX += float(delta.x) / 64.0f * s;
        }
        if (glyph.page >= 0) {
            GlyphQuad q;
            q.page = glyph.page;
            q.x1 = penX + float(glyph.left) * s;
            // Screen y grows downward here: with baseline y 100, top 12 and height 15 at scale 1,
            // the quad spans y 88 to 103.
            q.y1 = penY - float(glyph.top) * s;
            q.x2 = q.x1 + float(glyph.width) * s;
            q.y2 = q.y1 + float(glyph.height) * s;
            // Each coordinate is a texel position over the page size: x 2 and width 20 on a 1024
            // page give u from about 0.00195 to 0.0215.
            q.u1 = float(glyph.x) / float(mFormat.textureWidth);
            q.v1 = float(glyph.y) / float(mFormat.textureHeight);
            q.u2 = float(glyph.x + glyph.width) / float(mFormat.textureWidth);
            q.v2 = float(glyph.y + glyph.height) / float(mFormat.textureHeight);
            quads.push_back(q);
        }
        // The pen also advances for glyphs without a quad, so spaces take their width.
        penX += glyph.advance * s;
        // A skipped character does not reset this, so kerning pairs the glyphs on either side of
        // it.
        previousIndex = glyph.index;
    }
    return quads;
}

// Quads are drawn page by page, with one bind and one glBegin/glEnd per page in use, in string
// order within each page.
void TextureFont::drawString(const std::string& str, const Vec2f& baseline, const DrawOptions& options) const {
    const std::vector<GlyphQuad> quads = layout(str, baseline, options);
    if (quads.empty())
        return;
    TextureBindingScope keepBinding(GL_TEXTURE_2D);
    // Texturing is switched on for the quads and returned to its previous state afterwards, as is
    // the binding.
    EnableScope texturing(GL_TEXTURE_2D, true);
    for (int page = 0; page < getNumPages(); ++page) {
        bool bound = false;
        for (const GlyphQuad& q : quads) {
            if (q.page != page)
                continue;
            if (!bound) {
                glBindTexture(GL_TEXTURE_2D, mPages[std::size_t(page)].getId());
                glBegin(GL_QUADS);
                bound = true;
            }
            // Corners go top-left, top-right, bottom-right, bottom-left, each with the matching
            // texel corner.
            glTexCoord2f(q.u1, q.v1);
            glVertex2f(q.x1, q.y1);
            glTexCoord2f(q.u2, q.v1);
            glVertex2f(q.x2, q.y1);
            glTexCoord2f(q.u2, q.v2);
            glVertex2f(q.x2, q.y2);
            glTexCoord2f(q.u1, q.v2);
            glVertex2f(q.x1, q.y2);
        }
        if (bound)
            glEnd();
    }
}

} // namespace cinder::gl
