#include "Models/TextFolding.h"

#include <gtest/gtest.h>

using namespace vistrel;

TEST(TextFolding, LowerCasingIsFullMappingInNFC) {
    EXPECT_EQ(lowerCased("ReadMe.TXT"), "readme.txt");
    EXPECT_EQ(lowerCased("ÀÉÎ"), "àéî");
    // Full mapping: capital I with dot above lower-cases to i + combining dot, locale-free.
    EXPECT_EQ(lowerCased("\xC4\xB0"), "i\xCC\x87");
    // Decomposed e + acute becomes the precomposed form, so both spellings compare equal.
    EXPECT_EQ(lowerCased("E\xCC\x81"), "\xC3\xA9");
    EXPECT_EQ(nfc("e\xCC\x81"), "\xC3\xA9");
    // Invalid UTF-8 never fails: it becomes the replacement character.
    EXPECT_EQ(lowerCased("A\xFF"), "a\xEF\xBF\xBD");
    EXPECT_EQ(validUTF8("ok\xC3"), "ok\xEF\xBF\xBD");
    EXPECT_EQ(validUTF8("caf\xC3\xA9"), "caf\xC3\xA9");
}
