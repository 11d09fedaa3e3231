#pragma once
// A bitmap: pixels that can be selected into a memory drawing context, drawn
// into, copied with BitBlt and StretchBlt, used as a brush pattern and saved
// as a BMP or JPEG file.

#include "platform/framework/CBitmapSurface.h"
#include "platform/framework/CGdiObjectWith.h"
#include "platform/core/GdiTypes.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class CDC;

class CBitmap : public CGdiObjectWith<CBitmap, CBitmapSurface> {
public:
    CBitmap() = default;

    Kind GetKind() const override { return Kind::Bitmap; }

    // A bitmap that the context's device can draw into, white at first.
    bool CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A bitmap from packed rows: 1 bit per pixel (monochrome: a 1 bit is
    // white, rows padded to 16 bits) or 24/32 bits per pixel (blue, green,
    // red order; rows padded to 16 bits). The bits must cover all rows.
    bool CreateBitmap(int width, int height, int planes, int bitsPerPixel, std::span<const std::uint8_t> bits);
    // A bitmap holding a copy of the picture.
    bool CreateFromImage(const CPixelImage& image);
    // A bitmap resource of the program, decoded by the current host.
    bool LoadBitmap(UINT resourceId);
    // Reads a BMP file (any of the usual formats, bounds-checked).
    bool LoadFromFile(const std::wstring& path);
    // A bitmap on an existing surface (hosts that load pictures themselves).
    bool Attach(std::shared_ptr<CBitmapSurface> surface);

    bool GetBitmap(BITMAP* info) const;
    CSize GetSize() const;
    // A copy of the pixels; empty when not created.
    CPixelImage GetImage() const;
    bool SaveToFile(const std::wstring& path, PictureFormat format, int quality = 100) const;

    std::shared_ptr<CBitmapSurface> GetSurface() const { return GetDescription(); }
};
