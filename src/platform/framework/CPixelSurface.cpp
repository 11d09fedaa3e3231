/*
 * Replaces the pixels of an in-memory picture and saves it as BMP. The size is fixed: WritePixels
 * refuses an image of another size.
 */
#include "platform/framework/CPixelSurface.h"

#include "platform/base/PathUtil.h"
#include "platform/framework/CBmpCodec.h"

bool CPixelSurface::WritePixels(const CPixelImage& image)
{
    if (image.Size() != m_image.Size())
        return false;
    // Read before the assignment, which overwrites the old picture along with its monochrome mark.
    const bool monochrome = m_image.IsMonochrome();
    m_image = image;
    if (monochrome) {
        // Two colours only: light pixels stay white, all others turn black.
        for (COLORREF& c : m_image.Pixels()) {
            // The weights add up to 100, so the result stays within 0 to 255. Pure red gives 76
            // and turns black, pure green gives 150 and turns white.
            const int luminance = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
            c = luminance >= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
        }
        m_image.SetMonochrome(true);
    }
    return true;
}

bool CPixelSurface::SaveToFile(const std::wstring& path, PictureFormat format, int /*quality*/) const
{
    if (format != PictureFormat::Bmp || m_image.IsEmpty())
        return false;
    return qlm::WriteFileAtomically(path, CBmpCodec::Write(m_image));
}
