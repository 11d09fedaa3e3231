#pragma once
// A static control that shows a picture file (BMP or JPEG) in its area,
// scaled down to fit, placed by its alignment flags, with an optional text
// over it. The splash window shows its picture with one.

#include "platform/framework/CBitmap.h"
#include "platform/framework/CStatic.h"

class CFont;

class CPictureStatic : public CStatic {
public:
    // Placement flags of m_nAlign; centring wins over the other flag of the
    // same axis.
    static constexpr UINT kCentreX = 0x1;
    static constexpr UINT kRight = 0x2;
    static constexpr UINT kCentreY = 0x4;
    static constexpr UINT kBottom = 0x8;
    static constexpr UINT kAlwaysScale = 0x1000;

    // Releases the picture held, then loads the file; false (and no
    // picture) when it is missing, empty or no readable picture.
    bool LoadPicture(const std::wstring& path);
    // The picture's size in pixels; false, with both 0, without a picture.
    bool GetPictureSize(int& width, int& height) const;
    bool HasPicture() const { return m_picture.IsCreated(); }

    // Where a picture of that size goes in a client area of that size: when
    // the area is narrower or lower than the picture, or with kAlwaysScale,
    // scaled to the area's width keeping its proportions, and to its height
    // when it is then too high; then placed by the flags.
    static CRect PlacePicture(CSize client, CSize picture, UINT align);

    const CFont* m_pFont = nullptr;
    UINT m_nAlign = kCentreX | kCentreY;

protected:
    void OnPaint() override;

private:
    void DrawPicture(CDC& dc, const CRect& client);
    void DrawLabel(CDC& dc, const CRect& client);

    CBitmap m_picture;
};
