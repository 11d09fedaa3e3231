#pragma once
// A region in device pixels, for SelectClipRgn.

#include "platform/framework/CClipRegion.h"
#include "platform/framework/CGdiObjectWith.h"

class CRgn : public CGdiObjectWith<CRgn, const CClipRegion> {
public:
    CRgn() = default;

    Kind GetKind() const override { return Kind::Region; }

    bool CreateRectRgn(int left, int top, int right, int bottom);
    bool CreateRectRgnIndirect(const CRect* rect);
    // NULLREGION, SIMPLEREGION or COMPLEXREGION; RGN_ERROR when not created.
    int GetRgnBox(CRect* rect) const;
};
