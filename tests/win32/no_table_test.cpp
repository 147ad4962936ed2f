// An executable linked without a resource table finds nothing and does not fail to link.
#include <gtest/gtest.h>

#include "windows.h"

TEST(Win32ResourceLookup, WithoutATableNothingIsFound) {
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(RT_DIALOG)), nullptr);
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
}
