#pragma once
// A test suite whose tests open fonts: FreeType is made for the suite when the module's
// start-up has not made it, and the system font list is dropped afterwards.
#include "graphics/YFont.h"
#include "system/YModule.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

class YFreeTypeTestSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (YFreeTypeLibrary == nullptr && FT_Init_FreeType(&YFreeTypeLibrary) == 0)
            ownLibrary = YFreeTypeLibrary;
    }
    static void TearDownTestSuite()
    {
        YFont::ReleaseSystemFonts();
        // A module made during the suite puts a library of its own in the global: the suite's
        // own is freed all the same.
        if (ownLibrary != nullptr) {
            FT_Done_FreeType(ownLibrary);
            if (YFreeTypeLibrary == ownLibrary)
                YFreeTypeLibrary = nullptr;
            ownLibrary = nullptr;
        }
    }

    static inline FT_Library ownLibrary = nullptr;
};
