/*
 * Cuts a strip into cells of the size fixed by Create and keeps each cell as an image of its own.
 * Create must succeed before Add, and calling it again empties the list. Draw finds its picture
 * through GetImage, so a bad index draws nothing.
 */
#include "platform/framework/CImageList.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"

bool CImageList::Create(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    m_size = CSize(width, height);
    m_images.clear();
    return true;
}

int CImageList::Add(const CPixelImage& strip)
{
    if (!IsCreated() || strip.IsEmpty())
        return -1;
    const int first = GetImageCount();
    // With cells 16 wide, a strip of 40 yields cells at 0 and 16; at 32 the test fails and the
    // last 8 columns are dropped.
    for (int left = 0; left + m_size.cx <= strip.Width(); left += m_size.cx) {
        CPixelImage image(m_size.cx, m_size.cy);
        for (int y = 0; y < m_size.cy; ++y)
            for (int x = 0; x < m_size.cx; ++x) {
                const COLORREF colour = strip.GetPixel(left + x, y);
                // Pixels the strip cannot supply turn white; with alpha, rows below its height get
                // alpha 0.
                image.SetPixel(x, y, colour == CLR_INVALID ? RGB(255, 255, 255) : colour);
                if (strip.HasAlpha())
                    image.SetAlpha(x, y, y < strip.Height() ? strip.GetAlpha(left + x, y) : 0);
            }
        m_images.push_back(std::move(image));
    }
    return GetImageCount() > first ? first : -1;
}

int CImageList::Add(const CBitmap& strip)
{
    return Add(strip.GetImage());
}

// The pointer leads into m_images, so it must not be kept across a later Add or Create.
const CPixelImage* CImageList::GetImage(int index) const
{
    return index >= 0 && index < GetImageCount() ? &m_images[static_cast<std::size_t>(index)] : nullptr;
}

bool CImageList::Draw(CDC* dc, int index, CPoint point) const
{
    const CPixelImage* image = GetImage(index);
    return dc && image && dc->DrawIcon(point.x, point.y, *image);
}
