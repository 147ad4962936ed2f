// A TrueType font at a size, read by FreeType from data in memory.
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <vector>

namespace cinder {

// Copies of a Font share one Obj through shared_ptr, so the FreeType library and face are released
// when the last copy goes.
struct Font::Obj {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FT_New_Memory_Face reads the face from this buffer without taking it over, so the bytes must
    // outlive face.
    std::vector<unsigned char> bytes;
    std::string name;
    float size = 0.0f;

    // Also runs on a partly built Obj when the constructor throws. The face is done before the
    // library it belongs to.
    ~Obj() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

Font::Font(const DataSourceRef& dataSource, float size) {
    if (!dataSource || !dataSource->getData() || dataSource->getDataSize() == 0)
        throw FontInvalidNameExc("Font data is empty");
    // The negated comparison also rejects NaN, which fails every comparison; isfinite rejects
    // infinity.
    if (!(size > 0.0f) || !std::isfinite(size))
        throw FontInvalidNameExc("Font size must be positive");

    auto obj = std::make_shared<Obj>();
    const auto* data = static_cast<const unsigned char*>(dataSource->getData());
    obj->bytes.assign(data, data + dataSource->getDataSize());
    obj->size = size;
    if (FT_Init_FreeType(&obj->library) != 0)
        throw FontExc("FreeType could not be initialised");
    if (FT_New_Memory_Face(obj->library, obj->bytes.data(), FT_Long(obj->bytes.size()), 0, &obj->face) != 0)
        throw FontInvalidNameExc("Font data is not a font FreeType can read");
    if (!FT_IS_SCALABLE(obj->face))
        throw FontInvalidNameExc("Font data holds no scalable outlines");
    if (FT_Select_Charmap(obj->face, FT_ENCODING_UNICODE) != 0)
        throw FontInvalidNameExc("Font data has no Unicode character map");
    // Example: size 24 gives 18 points, sent as 1152 in FreeType's 26.6 fixed point; at 96 dpi
    // that renders 24 pixels.
    const double points = double(size) * 72.0 / 96.0;
    if (FT_Set_Char_Size(obj->face, 0, FT_F26Dot6(std::lround(points * 64.0)), 96, 96) != 0)
        throw FontInvalidNameExc("Font cannot be set to the size asked for");

    // Example: family "Sans" and style "Bold" give "Sans Bold"; an empty style adds nothing.
    obj->name = obj->face->family_name ? obj->face->family_name : "";
    if (obj->face->style_name && *obj->face->style_name)
        obj->name += std::string(" ") + obj->face->style_name;
    // Stored only after every check has passed, so a throwing constructor leaves no font behind.
    mObj = std::move(obj);
}

const std::string& Font::getName() const {
    // A static empty string keeps the returned reference valid for an empty font.
    static const std::string none;
    return mObj ? mObj->name : none;
}
float Font::getSize() const { return mObj ? mObj->size : 0.0f; }
// Size metrics are in 26.6 fixed point; descender is negative, so -320 becomes a descent of 5.0.
float Font::getAscent() const { return mObj ? float(mObj->face->size->metrics.ascender) / 64.0f : 0.0f; }
float Font::getDescent() const { return mObj ? -float(mObj->face->size->metrics.descender) / 64.0f : 0.0f; }
// Index 0 is FreeType's missing-glyph index.
bool Font::hasGlyph(char32_t c) const { return mObj && FT_Get_Char_Index(mObj->face, FT_ULong(c)) != 0; }
FT_FaceRec_* Font::getFace() const { return mObj ? mObj->face : nullptr; }

} // namespace cinder
