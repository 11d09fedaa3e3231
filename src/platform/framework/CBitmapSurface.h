#pragma once
// The pixels behind a CBitmap. A drawing backend makes the kind it can draw
// into (a memory bitmap of the wx host, a plain picture for the recording
// host); pictures loaded from files or resources live in a CPixelSurface.

#include "platform/core/CPixelImage.h"
#include "platform/core/Types.h"

#include <string>

enum class PictureFormat { Bmp, Jpeg };

class CBitmapSurface {
public:
    virtual ~CBitmapSurface() = default;

    virtual CSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    // A copy of all pixels.
    virtual CPixelImage ReadPixels() const = 0;
    // Replaces all pixels; the picture must have the surface's size.
    virtual bool WritePixels(const CPixelImage& image) = 0;
    // Writes the picture as a BMP file or as a JPEG file of the given quality
    // (0..100). Answers false when the file could not be written or the
    // format is not available on this surface.
    virtual bool SaveToFile(const std::wstring& path, PictureFormat format, int quality) const = 0;

    // A surface is selected into at most one memory drawing context.
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }

private:
    bool m_selected = false;
};
