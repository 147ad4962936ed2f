// The resources compiled into sunmaze (resources/resources.list): the launcher's dialog template,
// the manifest and the icon group, read back the way Windows would read them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "windows.h"

namespace {

// A resource's bytes and size, where the default null pointer and zero size mean "not found".
struct Bytes {
    const unsigned char* data = nullptr;
    DWORD size = 0;
};

// Looks a resource up in exactly one language, with the type passed before the name as
// FindResourceExW requires. Callers tell "not found" apart by checking data against null.
Bytes resource(LPCWSTR name, LPCWSTR type, WORD language) {
    HRSRC found = FindResourceExW(nullptr, type, name, language);
    if (!found)
        return {};
    return {static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found))),
            SizeofResource(nullptr, found)};
}

// Reads a T at any byte offset through memcpy, so unaligned fields are read in host byte order
// without an aligned load.
template <typename T>
T at(const unsigned char* p, std::size_t offset) {
    T value;
    std::memcpy(&value, p + offset, sizeof value);
    return value;
}

// Each resource is expected under exactly one of the languages 0, 1033 and 1035. Looking it up
// under either of the other two must find nothing.
TEST(SunmazeResources, EachResourceIsStoredUnderItsLanguage) {
    struct Case {
        const char* what;
        LPCWSTR name;
        LPCWSTR type;
        WORD language;
    };
    const Case cases[] = {
        {"launcher dialog, neutral", MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(RT_DIALOG), 0},
        {"manifest, English", MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(RT_MANIFEST), 1033},
        {"icon group, Finnish", L"ID", MAKEINTRESOURCEW(RT_GROUP_ICON), 1035},
        {"font, Finnish", MAKEINTRESOURCEW(128), L"TTF", 1035},
        {"soundtrack, Finnish", MAKEINTRESOURCEW(130), L"MP3", 1035},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(resource(c.name, c.type, c.language).size, 0u);
        // Each is there once: no other language of it.
        for (WORD other : {WORD(0), WORD(1033), WORD(1035)})
            if (other != c.language) {
                EXPECT_EQ(resource(c.name, c.type, other).data, nullptr) << other;
            }
    }
}

// Parses the launcher template with win32::parseDialogTemplate and checks every header field, then
// each control in the order it is stored.
TEST(SunmazeResources, LauncherTemplateHoldsTheDialogAndItsFiveControls) {
    const Bytes bytes = resource(MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(RT_DIALOG), 0);
    ASSERT_NE(bytes.data, nullptr);
    // Version 1 and the 0xFFFF signature mark the extended form.
    EXPECT_EQ(at<WORD>(bytes.data, 0), 1);
    // Together with version 1 at offset 0, this 0xFFFF at offset 2 is what marks a DLGTEMPLATEEX
    // rather than a plain DLGTEMPLATE.
    EXPECT_EQ(at<WORD>(bytes.data, 2), 0xFFFF);
    const auto dialog = win32::parseDialogTemplate(bytes.data, bytes.size);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SYSMODAL | DS_SETFOREGROUND | DS_CENTER |
                                 DS_SETFONT | DS_FIXEDSYS);
    // The template carries neither a system menu nor WS_VISIBLE.
    EXPECT_EQ(dialog->style & (WS_SYSMENU | WS_VISIBLE), 0u);
    EXPECT_EQ(dialog->helpId, 0u);
    EXPECT_EQ(dialog->exStyle, 0u);
    EXPECT_EQ((std::array<int, 4> {dialog->x, dialog->y, dialog->cx, dialog->cy}),
              (std::array<int, 4> {0, 0, 317, 191}));
    // Ordinal 0 with empty text means no menu and the default dialog class.
    EXPECT_EQ(dialog->menu.ordinal, 0);
    EXPECT_EQ(dialog->menu.text, "");
    EXPECT_EQ(dialog->windowClass.ordinal, 0);
    EXPECT_EQ(dialog->windowClass.text, "");
    EXPECT_EQ(dialog->title, "Sunmaze - burning flames / smoky cinders");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->weight, 400);
    EXPECT_EQ(dialog->italic, 0);
    // Charset 1 is DEFAULT_CHARSET.
    EXPECT_EQ(dialog->charset, 1);
    EXPECT_EQ(dialog->typeface, "MS Shell Dlg");

    // The expected values for one control. Its class is compared as an ordinal, the form
    // predefined classes such as button, list box and static take in a template.
    struct Control {
        int id;
        WORD windowClass;
        DWORD style;
        std::array<int, 4> rect;
        const char* text;
    };
    const Control expected[] = {
        {1, win32::kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, {206, 174, 50, 14}, "Sunmaze"},
        {2, win32::kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, {260, 174, 50, 14}, "Bail out trip"},
        {1000,
         win32::kListBoxClass,
         WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
         {7, 7, 196, 181},
         ""},
        {1002, win32::kButtonClass, BS_AUTOCHECKBOX | WS_TABSTOP, {213, 161, 77, 10}, "Enable trippy mode"},
        {-1,
         win32::kStaticClass,
         SS_LEFT | WS_GROUP,
         {211, 14, 91, 142},
         "Ladies, gentlemen, honored members of the Royal Scientist Society of London, dear conference visitors "
         "and commoners as well. Welcome to the hidden world of senses."},
    };
    // The count is asserted before indexing, so a short list cannot index past items.
    ASSERT_EQ(dialog->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const win32::DialogItemTemplate& item = dialog->items[i];
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.windowClass.ordinal, expected[i].windowClass);
        // Every control is expected to carry WS_CHILD | WS_VISIBLE on top of its own style bits.
        EXPECT_EQ(item.style, WS_CHILD | WS_VISIBLE | expected[i].style);
        EXPECT_EQ((std::array<int, 4> {item.x, item.y, item.cx, item.cy}), expected[i].rect);
        EXPECT_EQ(item.text.ordinal, 0);
        EXPECT_EQ(item.text.text, expected[i].text);
        EXPECT_EQ(item.helpId, 0u);
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_TRUE(item.creationData.empty());
    }
    // Item 2 is the list box, which is expected to be unsorted and to allow single selection only.
    EXPECT_EQ(dialog->items[2].style & (LBS_SORT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL), 0u);
}

// Every prefix of the template, from 0 bytes up to one byte short, must be rejected, and so must a
// broken signature or null data.
TEST(SunmazeResources, TemplateReaderRefusesEveryShortenedTemplate) {
    const Bytes bytes = resource(MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(RT_DIALOG), 0);
    ASSERT_NE(bytes.data, nullptr);
    // The last control's creation-data count is the template's last field: any shorter copy
    // misses part of it. Copies on the heap let a sanitizer see a read past the end.
    for (DWORD size = 0; size < bytes.size; ++size) {
        // The copy holds exactly size bytes, so any read past the prefix falls outside its heap
        // block.
        std::vector<unsigned char> copy(bytes.data, bytes.data + size);
        EXPECT_FALSE(win32::parseDialogTemplate(copy.data(), copy.size()).has_value()) << size;
    }
    std::vector<unsigned char> copy(bytes.data, bytes.data + bytes.size);
    EXPECT_TRUE(win32::parseDialogTemplate(copy.data(), copy.size()).has_value());
    // Zeroing byte 2 turns the little-endian signature 0xFFFF into 0xFF00, which the reader must
    // refuse.
    copy[2] = 0; // signature
    EXPECT_FALSE(win32::parseDialogTemplate(copy.data(), copy.size()).has_value());
    EXPECT_FALSE(win32::parseDialogTemplate(nullptr, 100).has_value());
}

// Besides finding the two required elements, checks that between the end of the <assembly ...>
// opening tag and </assembly> there is only whitespace around the trust block.
TEST(SunmazeResources, ManifestIsOnlyTheAsInvokerTrustBlock) {
    const Bytes bytes = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(RT_MANIFEST), 1033);
    ASSERT_NE(bytes.data, nullptr);
    const std::string xml(reinterpret_cast<const char*>(bytes.data), bytes.size);
    EXPECT_NE(xml.find("<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">"), std::string::npos);
    EXPECT_NE(xml.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos);
    // Nothing besides the trust block inside the assembly.
    const std::size_t open = xml.find("<assembly");
    const std::size_t body = xml.find('>', open) + 1;
    const std::size_t trust = xml.find("<trustInfo");
    const std::size_t trustEnd = xml.find("</trustInfo>") + std::strlen("</trustInfo>");
    const std::size_t close = xml.find("</assembly>");
    ASSERT_NE(close, std::string::npos);
    // Skipping whitespace after the opening tag must land exactly on <trustInfo, and skipping it
    // after </trustInfo> must land exactly on </assembly>.
    EXPECT_EQ(xml.find_first_not_of(" \r\n\t", body), trust);
    EXPECT_EQ(xml.find_first_not_of(" \r\n\t", trustEnd), close);
}

// The group is a 6-byte header (reserved 0, type 1 for icons, count) followed by one 14-byte entry
// per image.
TEST(SunmazeResources, IconGroupListsTenImagesOfTheGivenSizesAndDepths) {
    const Bytes group = resource(L"ID", MAKEINTRESOURCEW(RT_GROUP_ICON), 1035);
    ASSERT_NE(group.data, nullptr);
    ASSERT_GE(group.size, 6u);
    EXPECT_EQ(at<WORD>(group.data, 0), 0);
    EXPECT_EQ(at<WORD>(group.data, 2), 1); // icons, not cursors
    const WORD count = at<WORD>(group.data, 4);
    ASSERT_EQ(count, 10);
    // With 10 entries the group must be exactly 6 + 14 * 10 = 146 bytes.
    ASSERT_EQ(group.size, 6u + 14u * count);

    int seen[3][3] = {}; // [48, 32, 16] x [4, 8, 32 bits]
    int pngs = 0;
    for (WORD i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // Entry layout: width, height, colour count, reserved, planes at 4, bit count at 6, image
        // size at 8 and RT_ICON id at 12.
        const unsigned char* e = group.data + 6 + 14 * i;
        // A width byte of 0 stands for 256 pixels.
        const int size = e[0] == 0 ? 256 : e[0];
        EXPECT_EQ(e[1], e[0]);
        const WORD bits = at<WORD>(e, 6);
        EXPECT_EQ(at<WORD>(e, 4), 1); // planes
        // The colour count is 16 for 4-bit images and 0 for deeper ones.
        EXPECT_EQ(e[2], bits == 4 ? 16 : 0);
        const DWORD bytesInGroup = at<DWORD>(e, 8);
        const WORD id = at<WORD>(e, 12);
        const Bytes image = resource(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(RT_ICON), 1035);
        ASSERT_NE(image.data, nullptr) << "icon " << id;
        EXPECT_EQ(image.size, bytesInGroup);

        // The 256-pixel image is stored as a PNG. Its IHDR width and height are big-endian at
        // offsets 16 and 20, followed by bit depth and colour type.
        if (size == 256) {
            EXPECT_EQ(bits, 32);
            // 33 bytes cover the 8-byte signature plus the IHDR chunk's length, type, 13 data
            // bytes and CRC.
            ASSERT_GT(image.size, 33u);
            EXPECT_EQ(std::memcmp(image.data, "\x89PNG\r\n\x1a\n", 8), 0);
            auto be32 = [&](std::size_t o) {
                return DWORD(image.data[o]) << 24 | DWORD(image.data[o + 1]) << 16 | DWORD(image.data[o + 2]) << 8 |
                       image.data[o + 3];
            };
            EXPECT_EQ(be32(16), 256u);
            EXPECT_EQ(be32(20), 256u);
            EXPECT_EQ(image.data[24], 8); // bits per channel
            EXPECT_EQ(image.data[25], 6); // RGBA
            ++pngs;
            continue;
        }
        // A bitmap: header, palette, colour rows and a one-bit mask, rows padded to 4 bytes.
        ASSERT_GE(image.size, 40u);
        // A 40-byte BITMAPINFOHEADER whose height is double the width, because the colour rows and
        // the mask rows are stacked.
        EXPECT_EQ(at<DWORD>(image.data, 0), 40u);
        EXPECT_EQ(at<std::int32_t>(image.data, 4), size);
        EXPECT_EQ(at<std::int32_t>(image.data, 8), 2 * size);
        EXPECT_EQ(at<WORD>(image.data, 12), 1);
        EXPECT_EQ(at<WORD>(image.data, 14), bits);
        EXPECT_EQ(at<DWORD>(image.data, 16), 0u); // uncompressed
        const std::size_t palette = bits <= 8 ? (std::size_t(1) << bits) * 4 : 0;
        // Rows round up to whole 32-bit words. For example, 48 pixels at 4 bits give a 24-byte
        // colour row and an 8-byte mask row; with a 64-byte palette the image is 40 + 64 + 48 * 32
        // = 1640 bytes.
        const std::size_t colourRow = ((size * bits + 31) / 32) * 4;
        const std::size_t maskRow = ((size + 31) / 32) * 4;
        EXPECT_EQ(image.size, 40 + palette + size * (colourRow + maskRow));
        // Any size or depth outside 48/32/16 and 4/8/32 gets index -1 and fails the assertion
        // below.
        const int sizeIndex = size == 48 ? 0 : size == 32 ? 1 : size == 16 ? 2 : -1;
        const int bitsIndex = bits == 4 ? 0 : bits == 8 ? 1 : bits == 32 ? 2 : -1;
        ASSERT_GE(sizeIndex, 0);
        ASSERT_GE(bitsIndex, 0);
        ++seen[sizeIndex][bitsIndex];
    }
    // Nine bitmaps, one for each size and depth pair, plus the one PNG account for all ten
    // entries.
    EXPECT_EQ(pngs, 1);
    for (auto& row : seen)
        for (int n : row)
            EXPECT_EQ(n, 1);
}

} // namespace
