/*
 * Gives a bitmap its pixels by building a surface and handing it to SetDescription, whether they
 * come from a device, packed rows, a picture or a file. A file is decoded to a picture first and
 * then takes the same way as any other picture. The queries read the current surface and give
 * empty values or false when there is none.
 */
#include "platform/framework/CBitmap.h"

#include "platform/framework/CHost.h"

#include "platform/base/PathUtil.h"
#include "platform/framework/CBmpCodec.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CDrawingBackend.h"
#include "platform/framework/CPixelSurface.h"

bool CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // CanChange is asked before the backend is, so no device surface is made for a bitmap that may
    // not change.
    if (dc == nullptr || !dc->HasBackend() || width <= 0 || height <= 0 || !CanChange())
        return false;
    auto surface = dc->GetBackend()->CreateCompatibleSurface(CSize(width, height));
    return surface && SetDescription(std::move(surface));
}

bool CBitmap::CreateBitmap(int width, int height, int planes, int bitsPerPixel, std::span<const std::uint8_t> bits)
{
    if (width <= 0 || height <= 0 || planes != 1 || width > CBmpCodec::kMaxSide || height > CBmpCodec::kMaxSide)
        return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    return CreateFromImage(CPixelImage::FromRows(width, height, bitsPerPixel, bits));
}

bool CBitmap::CreateFromImage(const CPixelImage& image)
{
    return !image.IsEmpty() && SetDescription(std::make_shared<CPixelSurface>(image));
}

bool CBitmap::LoadFromFile(const std::wstring& path)
{
    const auto bytes = qlm::ReadFileBytes(path);
    if (!bytes)
        return false;
    const auto image = CBmpCodec::ReadFile(*bytes);
    return image && CreateFromImage(*image);
}

bool CBitmap::Attach(std::shared_ptr<CBitmapSurface> surface)
{
    return surface && SetDescription(std::move(surface));
}

bool CBitmap::GetBitmap(BITMAP* info) const
{
    if (info == nullptr || !IsCreated())
        return false;
    const CSize size = GetSurface()->GetSize();
    info->bmType = 0;
    info->bmWidth = size.cx;
    info->bmHeight = size.cy;
    info->bmPlanes = 1;
    info->bmBitsPixel = GetSurface()->GetBitsPerPixel();
    // Rows are counted in whole 16-bit words: 3 pixels of 24 bits are 72 bits, (72 + 15) / 16 = 5
    // words, so 10 bytes.
    info->bmWidthBytes = ((size.cx * info->bmBitsPixel + 15) / 16) * 2;
    return true;
}

CSize CBitmap::GetSize() const { return IsCreated() ? GetSurface()->GetSize() : CSize(); }

CPixelImage CBitmap::GetImage() const { return IsCreated() ? GetSurface()->ReadPixels() : CPixelImage(); }

bool CBitmap::SaveToFile(const std::wstring& path, PictureFormat format, int quality) const
{
    return IsCreated() && GetSurface()->SaveToFile(path, format, quality);
}


bool CBitmap::LoadBitmap(UINT resourceId)
{
    // Without a current host nothing can decode the resource, and the load answers false.
    CHost* host = CHost::Current();
    return host && host->LoadResourceBitmap(resourceId, *this);
}
