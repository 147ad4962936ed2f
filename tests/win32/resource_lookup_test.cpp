// Resource look-up over the small fixture table (tests/win32/fixtures/resources.list).
#include <gtest/gtest.h>

#include <string>

#include "windows.h"

namespace {

std::string bytesOf(HRSRC found) {
    HMODULE self = GetModuleHandleW(nullptr);
    const auto* data = static_cast<const char*>(LockResource(LoadResource(self, found)));
    if (!data)
        return "<none>";
    return std::string(data, SizeofResource(self, found));
}

// Turns an id into the pointer-sized ordinal form that the look-up functions tell apart from a
// string.
LPCWSTR ordinal(WORD id) { return MAKEINTRESOURCEW(id); }

// One look-up and its label for SCOPED_TRACE. When expected is set, it is compared against the
// resource's full bytes.
struct WideCase {
    const char* what;
    LPCWSTR name;
    LPCWSTR type;
    const char* expected; // nullptr: not found
};

// The cases expect names and type names to match whatever their case, "#300" to stand for ordinal
// 300, and a bare "#" or "#65836" (more than a WORD holds) to stay unmatched. An ordinal never
// matches a named entry, and a named type never matches a numeric one.
TEST(Win32ResourceLookup, FindsByNumberOrNameAndType) {
    const WideCase cases[] = {
        {"number and numeric type", ordinal(300), L"TTF", "font bytes"},
        {"type name in other case", ordinal(300), L"tTf", "font bytes"},
        {"number written as #name", L"#300", L"TTF", "font bytes"},
        {"numeric type as #name", ordinal(7), L"#5", "neutral dialog"},
        {"name in other case", L"LOGO", ordinal(RT_GROUP_ICON), "LOGO"},
        {"named type with odd case in the list", ordinal(301), L"MP3", ""},
        {"right number, wrong type", ordinal(300), L"MP3", nullptr},
        {"right type, wrong number", ordinal(128), L"TTF", nullptr},
        {"number where the list has a name", ordinal(1), ordinal(RT_GROUP_ICON), nullptr},
        {"name that only starts like one", L"Logos", ordinal(RT_GROUP_ICON), nullptr},
        {"name that is a prefix", L"Log", ordinal(RT_GROUP_ICON), nullptr},
        {"numeric type given as a name", ordinal(7), L"RT_DIALOG", nullptr},
        {"# without a number is a name", L"#", L"TTF", nullptr},
        {"# with a number too large", L"#65836", L"TTF", nullptr},
    };
    // ASSERT_NE returns from the whole test, so a missing entry stops the remaining cases before
    // bytesOf can be handed a null handle.
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.what);
        HRSRC found = FindResourceW(GetModuleHandleW(nullptr), c.name, c.type);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(bytesOf(found), c.expected);
    }
}

// The narrow entry points are expected to return the very same HRSRC as the wide ones, even when
// the spelling of the name differs in case.
TEST(Win32ResourceLookup, NarrowNamesFindTheSameEntries) {
    EXPECT_EQ(FindResourceA(nullptr, "logo", MAKEINTRESOURCEA(RT_GROUP_ICON)),
              FindResourceW(nullptr, L"Logo", MAKEINTRESOURCEW(RT_GROUP_ICON)));
    EXPECT_EQ(bytesOf(FindResourceA(nullptr, MAKEINTRESOURCEA(300), "ttf")), "font bytes");
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(300), "TTX"), nullptr);
}

// FindResourceExW takes the type before the name, the reverse of FindResourceW. A given language
// must match exactly: 1035 has no entry here and finds nothing rather than falling back.
TEST(Win32ResourceLookup, PrefersTheLanguageNeutralEntryAndFindsEachLanguageExactly) {
    // English is listed first; the plain look-up still takes the neutral one.
    EXPECT_EQ(bytesOf(FindResourceW(nullptr, ordinal(7), ordinal(RT_DIALOG))), "neutral dialog");
    EXPECT_EQ(bytesOf(FindResourceExW(nullptr, ordinal(RT_DIALOG), ordinal(7), 1033)), "english dialog");
    EXPECT_EQ(bytesOf(FindResourceExW(nullptr, ordinal(RT_DIALOG), ordinal(7), 0)), "neutral dialog");
    EXPECT_EQ(FindResourceExW(nullptr, ordinal(RT_DIALOG), ordinal(7), 1035), nullptr);
    // With one language only, the plain look-up takes it.
    EXPECT_EQ(bytesOf(FindResourceW(nullptr, ordinal(300), L"TTF")), "font bytes");
}

// Reading data[10] on a 10-byte resource relies on the zero the table stores after each resource's
// bytes. A zero-length resource is still found.
TEST(Win32ResourceLookup, ResourcesAreTheExactBytesFollowedByAZero) {
    HRSRC font = FindResourceW(nullptr, ordinal(300), L"TTF");
    const auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, font)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, font), 10u);
    EXPECT_EQ(data[10], '\0');
    HRSRC empty = FindResourceW(nullptr, ordinal(301), L"MP3");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, empty), 0u);
}

// Any module other than the one GetModuleHandleW(nullptr) returns, and any HRSRC that did not come
// from the table, is expected to give null or zero. So are a null name or type, and ordinal 0.
TEST(Win32ResourceLookup, RefusesForeignModulesAndHandles) {
    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), self);
    EXPECT_EQ(GetModuleHandleW(L"kernel32.dll"), nullptr);

    int elsewhere = 0;
    HMODULE foreign = reinterpret_cast<HMODULE>(&elsewhere);
    EXPECT_EQ(FindResourceW(foreign, ordinal(300), L"TTF"), nullptr);
    HRSRC font = FindResourceW(self, ordinal(300), L"TTF");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(LoadResource(foreign, font), nullptr);
    EXPECT_EQ(SizeofResource(foreign, font), 0u);

    HRSRC bogus = reinterpret_cast<HRSRC>(&elsewhere);
    EXPECT_EQ(LoadResource(self, bogus), nullptr);
    EXPECT_EQ(SizeofResource(self, bogus), 0u);
    EXPECT_EQ(LoadResource(self, nullptr), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(FindResourceW(self, nullptr, L"TTF"), nullptr);
    EXPECT_EQ(FindResourceW(self, ordinal(300), nullptr), nullptr);
    EXPECT_EQ(FindResourceW(self, ordinal(0), L"TTF"), nullptr);
}

} // namespace
