// A font rendered once into glyph pages (textures), drawn as textured quads at a baseline.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../Font.h"
#include "../Vector.h"
#include "Texture.h"

namespace cinder::gl {

class TextureFont;
using TextureFontRef = std::shared_ptr<TextureFont>;

struct TextureFontFormat {
    int textureWidth = 1024;
    int textureHeight = 1024;
    bool premultiply = false;
    bool mipmapping = false;
};

struct TextureFontDrawOptions {
    // Rounds the baseline down to whole units, so glyphs land on texel centres.
    bool pixelSnap = true;
    bool ligate = false;
    float scale = 1.0f;
};

class TextureFont {
  public:
    using Format = TextureFontFormat;
    using DrawOptions = TextureFontDrawOptions;

    // Where one glyph lands: its page, the rectangle it covers and its texture coordinates.
    struct GlyphQuad {
        int page = 0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    };

    // Printable ASCII, the Latin-1 letters and the typographic hyphen and quotes, as UTF-8.
    static const std::string& defaultChars();

    // Renders every character of `supportedChars` (UTF-8) that the font has into glyph pages now.
    static TextureFontRef create(const Font& font, const Format& format = Format(),
                                 const std::string& supportedChars = defaultChars());
    ~TextureFont();

    // Lays out a UTF-8 string from the baseline point; characters without a glyph are skipped.
    std::vector<GlyphQuad> layout(const std::string& str, const Vec2f& baseline,
                                  const DrawOptions& options = DrawOptions()) const;
    // Draws the string in the current colour under the current matrices and blending.
    void drawString(const std::string& str, const Vec2f& baseline, const DrawOptions& options = DrawOptions()) const;

    const Font& getFont() const { return mFont; }
    const Format& getFormat() const { return mFormat; }
    bool hasGlyph(char32_t c) const { return mGlyphs.count(c) != 0; }
    int getNumPages() const { return int(mPages.size()); }
    const Texture& getPage(int index) const { return mPages[std::size_t(index)]; }

  private:
    struct Glyph {
        int page = -1;                           // -1: nothing to draw (a space)
        int x = 0, y = 0, width = 0, height = 0; // place on the page, texels
        int left = 0, top = 0;                   // bitmap offset from the pen, pixels (top upward)
        float advance = 0.0f;
        unsigned int index = 0; // glyph index in the font, for kerning
    };

    TextureFont(const Font& font, const Format& format);

    Font mFont;
    Format mFormat;
    std::map<char32_t, Glyph> mGlyphs;
    std::vector<Texture> mPages;
};

// Code points of a UTF-8 string; a malformed byte stands for itself.
std::u32string decodeUtf8(const std::string& utf8);

} // namespace cinder::gl
