/*
 * Copies pictures pixel by pixel between the framework's COLORREF array and wx's packed RGB bytes,
 * with alpha carried over separately and only when the source has it. Colours and the file
 * handlers that wx needs for loading are dealt with here too.
 */
#include "platform/wx/WxImageConvert.h"

namespace qlm {

wxImage ToWxImage(const CPixelImage& picture)
{
    const int w = picture.Width();
    const int h = picture.Height();
    // false leaves the new pixels uncleared, since the loop below writes them.
    wxImage image(w, h, false);
    unsigned char* rgb = image.GetData();
    const auto& pixels = picture.Pixels();
    // Pixel i takes bytes 3i to 3i + 2, so pixel 2 lands in bytes 6, 7 and 8.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = static_cast<unsigned char>(GetRValue(pixels[i]));
        rgb[i * 3 + 1] = static_cast<unsigned char>(GetGValue(pixels[i]));
        rgb[i * 3 + 2] = static_cast<unsigned char>(GetBValue(pixels[i]));
    }
    if (picture.HasAlpha()) {
        // SetAlpha needs the alpha plane to exist already.
        image.InitAlpha();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.SetAlpha(x, y, picture.GetAlpha(x, y));
    }
    return image;
}

CPixelImage FromWxImage(const wxImage& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    CPixelImage picture(w, h);
    const unsigned char* rgb = image.GetData();
    auto& pixels = picture.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = RGB(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    if (image.HasAlpha()) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.SetAlpha(x, y, image.GetAlpha(x, y));
    }
    return picture;
}

wxColour ToWxColour(COLORREF colour)
{
    return wxColour(static_cast<unsigned char>(GetRValue(colour)), static_cast<unsigned char>(GetGValue(colour)),
                    static_cast<unsigned char>(GetBValue(colour)));
}

void EnsurePictureHandlers()
{
    // wx takes ownership of an added handler; the lookup keeps repeated calls from adding a second
    // one.
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr)
        wxImage::AddHandler(new wxBMPHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
        wxImage::AddHandler(new wxJPEGHandler);
}

} // namespace qlm
