/*
 * Keeps a picture in a wxBitmap and moves its pixels in and out. Reading and writing first look at
 * m_holder, since a bitmap selected into a memory DC has to be reached through that DC. Saving
 * builds on the same read.
 */
#include "platform/wx/CWxBitmapSurface.h"

#include "platform/base/PathUtil.h"
#include "platform/wx/WxImageConvert.h"

#include <wx/mstream.h>

#include <algorithm>

// A zero or negative side becomes 1, so a size of 0 by 20 gives a 1 by 20 bitmap.
CWxBitmapSurface::CWxBitmapSurface(CSize size) : m_bitmap(std::max(size.cx, 1), std::max(size.cy, 1), 24)
{
    wxMemoryDC dc(m_bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
}

CWxBitmapSurface::CWxBitmapSurface(const wxBitmap& bitmap) : m_bitmap(bitmap) {}

CSize CWxBitmapSurface::GetSize() const { return {m_bitmap.GetWidth(), m_bitmap.GetHeight()}; }

wxImage CWxBitmapSurface::ReadImage() const
{
    if (m_holder != nullptr) {
        const wxRect all(0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight());
        return m_holder->GetAsBitmap(&all).ConvertToImage();
    }
    return m_bitmap.ConvertToImage();
}

CPixelImage CWxBitmapSurface::ReadPixels() const { return qlm::FromWxImage(ReadImage()); }

bool CWxBitmapSurface::WritePixels(const CPixelImage& image)
{
    if (image.Size() != GetSize())
        return false;
    const wxBitmap pixels(qlm::ToWxImage(image), 24);
    if (m_holder != nullptr) {
        // A clip left on the holder would keep part of the picture from being replaced.
        m_holder->DestroyClippingRegion();
        m_holder->DrawBitmap(pixels, 0, 0, false);
        return true;
    }
    wxMemoryDC dc(m_bitmap);
    dc.DrawBitmap(pixels, 0, 0, false);
    return true;
}

bool CWxBitmapSurface::SaveToFile(const std::wstring& path, PictureFormat format, int quality) const
{
    qlm::EnsurePictureHandlers();
    wxImage image = ReadImage();
    if (!image.IsOk())
        return false;
    // The file is to hold plain colours, without transparency.
    if (image.HasAlpha())
        image.ClearAlpha();
    wxBitmapType type = wxBITMAP_TYPE_BMP;
    if (format == PictureFormat::Jpeg) {
        type = wxBITMAP_TYPE_JPEG;
        image.SetOption(wxIMAGE_OPTION_QUALITY, std::clamp(quality, 0, 100));
    }
    // Encoding goes to memory first, so a failed encode returns before the target file is touched.
    wxMemoryOutputStream stream;
    if (!image.SaveFile(stream, type))
        return false;
    std::string bytes(stream.GetSize(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return qlm::WriteFileAtomically(path, bytes);
}
