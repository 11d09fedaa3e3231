#pragma once
// A bitmap surface that is a picture in memory: bitmaps made from files,
// resources and bits, and the bitmaps of the recording host.

#include "platform/framework/CBitmapSurface.h"

class CPixelSurface : public CBitmapSurface {
public:
    explicit CPixelSurface(CPixelImage image) : m_image(std::move(image)) {}

    CSize GetSize() const override { return m_image.Size(); }
    int GetBitsPerPixel() const override { return m_image.IsMonochrome() ? 1 : 24; }
    CPixelImage ReadPixels() const override { return m_image; }
    bool WritePixels(const CPixelImage& image) override;
    // BMP only; there is no JPEG encoder without the wx host.
    bool SaveToFile(const std::wstring& path, PictureFormat format, int quality) const override;

    const CPixelImage& Image() const { return m_image; }

private:
    CPixelImage m_image;
};
