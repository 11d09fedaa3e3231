// The number writing of the part references: the same text as the general
// formatter's (and the C library's) zero-padded decimal, for every sign and
// width.

#include "platform/base/TextFormat.h"
#include "ranges/ReferenceText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <iterator>

namespace {

TEST(ReferenceText, ZeroPaddedWritesWhatTheFormatterWrites)
{
    // The values lie on both sides of the tested widths. INT_MIN is included because its magnitude
    // does not fit an int.
    const int values[] = {0, 1, 7, 42, 99, 100, 530, 5000, 12345, -1, -7, -42, -999, -12345, INT_MAX, INT_MIN};
    for (const int value : values) {
        EXPECT_EQ(qlm::ref::ZeroPadded(value, 2), qlm::FormatText(L"%02d", value)) << value;
        EXPECT_EQ(qlm::ref::ZeroPadded(value, 4), qlm::FormatText(L"%04d", value)) << value;
        EXPECT_EQ(qlm::ref::ZeroPadded(value, 5), qlm::FormatText(L"%05d", value)) << value;
        EXPECT_EQ(qlm::ref::ZeroPadded(value, 0), qlm::FormatText(L"%d", value)) << value;
    }
    // The sign counts towards the width: -7 in width 4 gets two zeros, not three.
    EXPECT_EQ(qlm::ref::ZeroPadded(-7, 4), L"-007");
    EXPECT_EQ(qlm::ref::ZeroPadded(LLONG_MIN, 2), L"-9223372036854775808");
}

TEST(ReferenceText, AppendIntAddsWhatTheFormatterWritesAfterTheText)
{
    const long long values[] = {0, 5, 42, 630, 3000, 12345, -1, -7, -630, INT_MAX, INT_MIN, LLONG_MAX, LLONG_MIN};
    // The longest number, LLONG_MIN, has 20 characters, so width 20 just fits it and 21 adds the
    // first zero.
    const std::size_t widths[] = {0, 1, 2, 4, 6, 20, 21, 24, 31, 32, 33, 40};
    for (const long long value : values) {
        for (const std::size_t width : widths) {
            // Starting from a non-empty text shows that the number is appended and that the width
            // covers the number alone.
            std::wstring text = L" x=";
            qlm::ref::AppendInt(text, value, width);
            wchar_t printed[64];
            // The asterisk takes its width as an int, hence the cast. The widest result, 40
            // characters, fits the buffer.
            std::swprintf(printed, std::size(printed), L"%0*lld", static_cast<int>(width), value);
            const std::wstring expected = std::wstring(L" x=") + printed;
            EXPECT_EQ(text, expected) << value << " width " << width;
        }
    }
}

} // namespace
