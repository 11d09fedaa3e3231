#pragma once
// A region in device pixels, for SelectClipRgn.

#include "platform/framework/CClipRegion.h"
#include "platform/framework/CGdiObject.h"

class CRgn : public CGdiObject {
public:
    CRgn() = default;

    Kind GetKind() const override { return Kind::Region; }
    bool IsCreated() const override { return m_region != nullptr; }

    bool CreateRectRgn(int left, int top, int right, int bottom);
    bool CreateRectRgnIndirect(const CRect* rect);
    // NULLREGION, SIMPLEREGION or COMPLEXREGION; RGN_ERROR when not created.
    int GetRgnBox(CRect* rect) const;

    std::shared_ptr<const CClipRegion> GetDescription() const { return m_region; }

protected:
    void Forget() override { m_region.reset(); }
    bool CopyFrom(const CGdiObject& other) override;

private:
    std::shared_ptr<const CClipRegion> m_region;
};
