// A TrueType font at a size, read by FreeType from data in memory.
#pragma once

#include <memory>
#include <string>

#include "DataSource.h"
#include "Exception.h"

struct FT_FaceRec_;

namespace cinder {

class FontExc : public Exception {
  public:
    using Exception::Exception;
};

// The data yields no usable font.
class FontInvalidNameExc : public FontExc {
  public:
    using FontExc::FontExc;
};

class Font {
  public:
    // An empty font.
    Font() = default;
    // `size` counts pixels at 96 dots per inch: the engine is asked for size x 72 / 96 points.
    // The bytes are copied, so the source need not outlive the font.
    Font(const DataSourceRef& dataSource, float size);

    explicit operator bool() const { return bool(mObj); }
    // Family and style as the font data names them.
    const std::string& getName() const;
    float getSize() const;
    // Ascent and descent in pixels (descent positive below the baseline).
    float getAscent() const;
    float getDescent() const;
    // Whether the font has a glyph for the character (Unicode code point).
    bool hasGlyph(char32_t c) const;

    // The face for the kit's texture font; stays valid as long as a copy of this font exists.
    FT_FaceRec_* getFace() const;

  private:
    struct Obj;
    std::shared_ptr<Obj> mObj;
};

} // namespace cinder
