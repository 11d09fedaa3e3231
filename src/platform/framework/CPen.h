#pragma once
// A pen: style (PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT,
// PS_NULL), width in logical units (0: one device pixel) and colour. Styled
// pens wider than one device pixel draw solid.

#include "platform/framework/CGdiObject.h"
#include "platform/framework/GdiTypes.h"

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour);

    Kind GetKind() const override { return Kind::Pen; }
    bool IsCreated() const override { return m_pen != nullptr; }

    bool CreatePen(int style, int width, COLORREF colour);
    bool CreatePenIndirect(const LOGPEN* pen);
    // False when the pen was not created.
    bool GetLogPen(LOGPEN* pen) const;

    std::shared_ptr<const LOGPEN> GetDescription() const { return m_pen; }
    // A pen holding the description (the stand-ins that contexts hand back).
    static std::unique_ptr<CPen> FromDescription(std::shared_ptr<const LOGPEN> pen);

protected:
    void Forget() override { m_pen.reset(); }
    bool CopyFrom(const CGdiObject& other) override;

private:
    std::shared_ptr<const LOGPEN> m_pen;
};
