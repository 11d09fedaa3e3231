#pragma once
// A list of equally sized pictures, such as the item pictures of a tree:
// added from a strip (a bitmap holding pictures side by side) and drawn by
// index.

#include "platform/core/CPixelImage.h"
#include "platform/core/Types.h"

#include <vector>

class CBitmap;
class CDC;

class CImageList {
public:
    bool Create(int width, int height);
    bool IsCreated() const { return m_size.cx > 0 && m_size.cy > 0; }
    CSize GetImageSize() const { return m_size; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // Cuts the strip into pictures of the list's width (a last narrower
    // part is dropped); answers the index of the first one added, -1 when
    // none was.
    int Add(const CPixelImage& strip);
    int Add(const CBitmap& strip);
    const CPixelImage* GetImage(int index) const;
    // Draws picture index with its top left corner at point; false for an
    // index that is not in the list.
    bool Draw(CDC* dc, int index, CPoint point) const;

private:
    CSize m_size;
    std::vector<CPixelImage> m_images;
};
