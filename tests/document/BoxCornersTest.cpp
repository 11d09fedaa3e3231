#include "document/C3DPoint.h"
#include "document/CBox.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

namespace {

bool Same(const C3DPoint& a, const C3DPoint& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A box along the world axes keeps only what its grid corners come from;
// the others keep their corners apart. Either way the corners are what the
// box was last given, whatever is written to its public members since, and
// a copy holds them on its own.
TEST(BoxCorners, StayWhatTheBoxWasGivenAndCopyWithIt)
{
    struct Case {
        std::string what;
        std::function<void(CBox&)> make;
    };
    const Case cases[] = {
        {"a grid", [](CBox& b) { b.Set({-0.0, 1.5, 1e9}, 7, 3, 5); }},
        {"a turned box",
         [](CBox& b) {
             b.SetAxes({C3DPoint(0, 1, 0), C3DPoint(-1, 0, 0), C3DPoint(0, 0, 1)});
             b.Set({10, 20, 30}, 40, 50, 60);
         }},
        {"a flat box", [](CBox& b) { b.Set({-0.0, 2, 3}, 10, 0, 4); }},
        {"corners written directly",
         [](CBox& b) {
             b.Set({0, 0, 0}, 2, 2, 2);
             b.SetCorner(6, C3DPoint(9, 9, 9));
         }},
    };
    for (const Case& c : cases) {
        CBox box;
        c.make(box);
        const std::array<C3DPoint, 8> given = box.Corners();
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(Same(box.GetCorner(i), given[static_cast<std::size_t>(i)])) << c.what << ", corner " << i;

        CBox copy(box);
        box.m_Centre = C3DPoint(100, 200, 300);
        box.m_nLength = box.m_nWidth = box.m_nHeight = 77;
        for (int i = 0; i < 8; ++i) {
            const auto at = static_cast<std::size_t>(i);
            EXPECT_TRUE(Same(box.GetCorner(i), given[at])) << c.what << ": the centre written, corner " << i;
            EXPECT_TRUE(Same(box.Corners()[at], given[at])) << c.what << ": the centre written, corner " << i;
        }
        box.ComputeCorners();
        EXPECT_FALSE(Same(box.GetCorner(0), given[0])) << c.what << ": computed anew";
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(Same(copy.GetCorner(i), given[static_cast<std::size_t>(i)])) << c.what << ": copy, corner " << i;
        EXPECT_EQ(copy.Axes(), box.Axes()) << c.what;
    }
}

} // namespace
