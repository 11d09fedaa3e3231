/*
 * Holds a clip region as a shared constant description, which each creation call replaces as a
 * whole.
 */
#include "platform/framework/CRgn.h"

#include "platform/core/GdiConstants.h"

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return SetDescription(std::make_shared<const CClipRegion>(CRect(left, top, right, bottom)));
}

// A null rectangle is answered with false and leaves the present region alone.
bool CRgn::CreateRectRgnIndirect(const CRect* rect)
{
    return rect != nullptr && CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::GetRgnBox(CRect* rect) const
{
    if (!IsCreated())
        return RGN_ERROR;
    // The box is optional; callers who need just the complexity pass null.
    if (rect != nullptr)
        *rect = GetDescription()->GetBox(CRect());
    return GetDescription()->Complexity();
}

