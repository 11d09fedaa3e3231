/*
 * Copies a named bitmap out of the resources and fills its description from the PNG header.
 */
#include "services/CImage.h"

#include "platform/resources/CResourceRegistry.h"
#include "platform/resources/PngHeader.h"

CImage::CImage(std::wstring name) : CImage(std::move(name), CResourceRegistry::Program()) {}

CImage::CImage(std::wstring name, const CResourceRegistry& resources) : m_strName(std::move(name))
{
    auto image = resources.CopyImage(ResourceType::Bitmap, CNameOrOrdinal(m_strName));
    if (!image)
        return;
    const auto header = CPngHeader::Read(*image);
    if (!header)
        return;
    // The bytes are kept only once the header has been read, so an image with a bitmap also has
    // its description.
    m_bitmap = std::move(*image);
    m_description.bmWidth = static_cast<int>(header->width);
    m_description.bmHeight = static_cast<int>(header->height);
    m_description.bmBitsPixel = header->BitsPerPixel();
    m_description.bmPlanes = 1;
    const long long rowBits = static_cast<long long>(header->width) * header->BitsPerPixel();
    // Rounds up to whole 16-bit units: 3 pixels of 24 bits are 72 bits, which gives 10 bytes.
    m_description.bmWidthBytes = static_cast<int>((rowBits + 15) / 16 * 2);
}
