// The program's own pictures decode with the toolkit: the splash picture
// beside the program and the bitmaps of its resources.
#include "platform/resources/CResourceRegistry.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/mstream.h>

namespace {

TEST(ProgramPictures, TheSplashPictureIsAJpegBesideTheProgram)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    wxImage splash;
    ASSERT_TRUE(splash.LoadFile(qlm::test::BinaryDir() + "/bin/splash.jpg", wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(splash.GetWidth(), 446);
    EXPECT_EQ(splash.GetHeight(), 345);
    // White paper above, the blue band at the bottom.
    EXPECT_GT(splash.GetRed(200, 150) + splash.GetGreen(200, 150) + splash.GetBlue(200, 150), 3 * 240);
    EXPECT_GT(splash.GetBlue(400, 330), 140);
    EXPECT_LT(splash.GetRed(400, 330), 80);
}

TEST(ProgramPictures, EveryBitmapAndIconDecodes)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const CResourceRegistry& resources = CResourceRegistry::Program();
    int count = 0;
    for (ResourceType type : {ResourceType::Bitmap, ResourceType::Icon}) {
        for (const CNameOrOrdinal& name : resources.EnumNames(type)) {
            auto bytes = resources.CopyImage(type, name);
            ASSERT_TRUE(bytes);
            wxMemoryInputStream stream(bytes->data(), bytes->size());
            wxImage image;
            EXPECT_TRUE(image.LoadFile(stream, wxBITMAP_TYPE_PNG)) << name.Text() << " " << name.Ordinal();
            ++count;
        }
    }
    EXPECT_GE(count, 45 + 5 + 2);
}

} // namespace
