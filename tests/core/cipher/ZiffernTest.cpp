#include "core/cipher/Ziffern.h"

#include <gtest/gtest.h>

#include <set>

using namespace velmora;

TEST(DigitTable, FollowsTheRulesForItsCodes)
{
    // Codes Windows-1252 leaves undefined, and the two that show no mark of their own.
    const std::set<int> verboten = {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0, 0xAD};
    std::set<int> gesehen;
    for (int d = 0; d < 10; ++d) {
        const int c = ZiffernTabelle[d];
        SCOPED_TRACE("digit " + std::to_string(d) + ", code " + std::to_string(c));
        EXPECT_GE(c, 124);
        EXPECT_LE(c, 254);
        EXPECT_NE(c, 0x7F) << "control character";
        EXPECT_EQ(verboten.count(c), 0u);
        EXPECT_TRUE(gesehen.insert(c).second) << "used twice";
    }
}
