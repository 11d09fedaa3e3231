#pragma once
// A bitmap surface on a wx bitmap: what the wx host's memory contexts, back
// buffers and compatible bitmaps draw into. While it is selected into a
// memory DC its pixels are read and written through that DC.

#include "platform/framework/CBitmapSurface.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

class CWxBitmapSurface : public CBitmapSurface {
public:
    // A white bitmap of that size.
    explicit CWxBitmapSurface(CSize size);
    explicit CWxBitmapSurface(const wxBitmap& bitmap);

    CSize GetSize() const override;
    int GetBitsPerPixel() const override { return 24; }
    CPixelImage ReadPixels() const override;
    bool WritePixels(const CPixelImage& image) override;
    // BMP, or JPEG at the quality given, through the wx image handlers;
    // written beside the target and renamed over it.
    bool SaveToFile(const std::wstring& path, PictureFormat format, int quality) const override;

    wxBitmap& Bitmap() { return m_bitmap; }
    // The memory DC the bitmap is selected into (null when none).
    void SetHolder(wxMemoryDC* dc) { m_holder = dc; }
    wxMemoryDC* GetHolder() const { return m_holder; }
    // The pixels as a wx image.
    wxImage ReadImage() const;

private:
    wxBitmap m_bitmap;
    wxMemoryDC* m_holder = nullptr;
};
