#pragma once
// A named bitmap of the program's resources, loaded with its description:
// the element pictures that the property pages show.

#include <cstdint>
#include <string>
#include <vector>

class CResourceRegistry;

class CImage {
public:
    // The bitmap's header: type, size, bytes per row (rounded up to 16 bits),
    // planes and bits per pixel.
    struct Description {
        int bmType = 0;
        int bmWidth = 0;
        int bmHeight = 0;
        int bmWidthBytes = 0;
        int bmPlanes = 0;
        int bmBitsPixel = 0;
    };

    CImage() = default;
    // Loads the bitmap of that name from the program's resources (or from
    // `resources`); without such a bitmap the image has none.
    explicit CImage(std::wstring name);
    CImage(std::wstring name, const CResourceRegistry& resources);

    const std::wstring& Name() const { return m_strName; }
    bool HasBitmap() const { return !m_bitmap.empty(); }
    // The bitmap's picture file (PNG); empty without a bitmap.
    const std::vector<std::uint8_t>& Bitmap() const { return m_bitmap; }
    const Description& GetDescription() const { return m_description; }

private:
    std::wstring m_strName;
    std::vector<std::uint8_t> m_bitmap;
    Description m_description;
};
