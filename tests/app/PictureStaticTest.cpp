// The picture control: where a picture goes in its area, and loading.
#include "app/CPictureStatic.h"
#include "platform/core/CPixelImage.h"
#include "platform/headless/CHeadlessHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureStatic, PicturesShrinkToTheAreaAndAreAlignedByTheFlags)
{
    struct Case {
        CSize client;
        CSize picture;
        UINT align;
        CRect expected;
    };
    const Case cases[] = {
        // Too large: scaled to the width, centred vertically.
        {{200, 200}, {400, 300}, 0x5, {0, 25, 200, 175}},
        // Too high once scaled to the width: scaled to the height.
        {{200, 100}, {400, 300}, 0x5, {33, 0, 166, 100}},
        // Small enough: its own size, centred; with 0x1000 it fills the area.
        {{800, 600}, {400, 300}, 0x5, {200, 150, 600, 450}},
        {{800, 600}, {400, 300}, 0x1005, {0, 0, 800, 600}},
        // Right and bottom; centring wins over them.
        {{300, 200}, {100, 50}, 0x2 | 0x8, {200, 150, 300, 200}},
        {{300, 200}, {100, 50}, 0x3 | 0xC, {100, 75, 200, 125}},
        {{300, 200}, {100, 50}, 0x0, {0, 0, 100, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPictureStatic::PlacePicture(c.client, c.picture, c.align), c.expected)
            << c.client.cx << "x" << c.client.cy << " " << c.align;
}

TEST(PictureStatic, LoadingReplacesThePictureOrLeavesNone)
{
    CHeadlessHost host;
    qlm::test::TempDir dir;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(CPixelImage(40, 30, RGB(10, 20, 30))));
    ASSERT_TRUE(bitmap.SaveToFile(dir.File(L"picture.bmp"), PictureFormat::Bmp));
    dir.WriteBytes(L"empty.jpg", "");

    CPictureStatic picture;
    int width = -1;
    int height = -1;
    EXPECT_FALSE(picture.GetPictureSize(width, height));
    EXPECT_EQ(width, 0);
    ASSERT_TRUE(picture.LoadPicture(dir.File(L"picture.bmp")));
    EXPECT_TRUE(picture.GetPictureSize(width, height));
    EXPECT_EQ(CSize(width, height), CSize(40, 30));
    for (const wchar_t* bad : {L"missing.jpg", L"empty.jpg"}) {
        EXPECT_FALSE(picture.LoadPicture(dir.File(bad)));
        EXPECT_FALSE(picture.HasPicture()) << "the old picture went first";
        ASSERT_TRUE(picture.LoadPicture(dir.File(L"picture.bmp")));
    }
}

} // namespace
