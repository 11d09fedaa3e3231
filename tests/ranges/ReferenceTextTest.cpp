// The number writing of the part references: the same text as the general
// formatter's zero-padded decimal, for every sign and width.

#include "platform/base/TextFormat.h"
#include "ranges/ReferenceText.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ReferenceText, ZeroPaddedWritesWhatTheFormatterWrites)
{
    const int values[] = {0, 1, 7, 42, 99, 100, 530, 5000, 12345, -1, -7, -42, -999, -12345, INT_MAX, INT_MIN};
    for (const int value : values) {
        EXPECT_EQ(qlm::ref::ZeroPadded(value, 2), qlm::FormatText(L"%02d", value)) << value;
        EXPECT_EQ(qlm::ref::ZeroPadded(value, 4), qlm::FormatText(L"%04d", value)) << value;
        EXPECT_EQ(qlm::ref::ZeroPadded(value, 5), qlm::FormatText(L"%05d", value)) << value;
        EXPECT_EQ(qlm::ref::ZeroPadded(value, 0), qlm::FormatText(L"%d", value)) << value;
    }
    EXPECT_EQ(qlm::ref::ZeroPadded(-7, 4), L"-007");
    EXPECT_EQ(qlm::ref::ZeroPadded(LLONG_MIN, 2), L"-9223372036854775808");
}

} // namespace
