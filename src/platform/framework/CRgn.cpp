#include "platform/framework/CRgn.h"

#include "platform/framework/GdiConstants.h"

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    if (!CanChange())
        return false;
    m_region = std::make_shared<const CClipRegion>(CRect(left, top, right, bottom));
    return true;
}

bool CRgn::CreateRectRgnIndirect(const CRect* rect)
{
    return rect != nullptr && CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::GetRgnBox(CRect* rect) const
{
    if (!m_region)
        return RGN_ERROR;
    if (rect != nullptr)
        *rect = m_region->GetBox(CRect());
    return m_region->Complexity();
}

bool CRgn::CopyFrom(const CGdiObject& other)
{
    const auto* region = dynamic_cast<const CRgn*>(&other);
    if (region == nullptr || !region->m_region)
        return false;
    m_region = region->m_region;
    return true;
}
