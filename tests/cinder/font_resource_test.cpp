// The font's resource, loaded through the kit by number and type name.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/App.h"

namespace {

using cinder::app::App;
using cinder::app::ResourceLoadExc;

// Turns a load into a string: the message of a thrown ResourceLoadExc, or "no error" when loading
// succeeds. A load that should have failed then shows as a mismatched message rather than passing
// silently. Exceptions of any other type still propagate.
std::string loadError(int id, const std::string& type) {
    try {
        App::loadResource(id, type);
    } catch (const ResourceLoadExc& e) {
        return e.what();
    }
    return "no error";
}

#ifdef SUNMAZE_WITHOUT_FONT
// Without the font built in, resource 128 does not exist, and the message still names both the
// number and the type.
TEST(FontResourceTest, MissingFontNamesNumberAndType) {
    EXPECT_EQ(loadError(128, "TTF"), "Failed to load resource: #128 type: TTF");
}
#else
TEST(FontResourceTest, Resource128IsTheFontFile) {
    std::ifstream in(SUNMAZE_FONT_FILE, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(file.empty());
    const cinder::DataSourceBufferRef data = App::loadResource(128, "TTF");
    ASSERT_TRUE(data);
    // Sizes are compared first, so memcmp never reads past the end of either buffer.
    ASSERT_EQ(data->getDataSize(), file.size());
    EXPECT_EQ(std::memcmp(data->getData(), file.data(), file.size()), 0);
}

TEST(FontResourceTest, WrongNumberOrTypeThrowsWithBothFilledIn) {
    struct Case {
        int id;
        const char* type;
        const char* message;
    };
    // Covers a wrong number, a wrong type, a negative number and an empty type. Each field is
    // printed as given, so the empty type leaves nothing after "type: ".
    const Case cases[] = {
        {129, "TTF", "Failed to load resource: #129 type: TTF"},
        {128, "MP3", "Failed to load resource: #128 type: MP3"},
        {-1, "TTF", "Failed to load resource: #-1 type: TTF"},
        {128, "", "Failed to load resource: #128 type: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadError(c.id, c.type), c.message);
}
#endif

} // namespace
