#pragma once
// A font described by a LOGFONT. Its height is in logical units of the
// context it is drawn in; faces missing on this system are drawn with a
// metric-compatible face (see FontFaceMap.h).

#include "platform/framework/CGdiObject.h"
#include "platform/framework/LogFont.h"

#include <string>

class CDC;

class CFont : public CGdiObject {
public:
    CFont() = default;

    Kind GetKind() const override { return Kind::Font; }
    bool IsCreated() const override { return m_font != nullptr; }

    bool CreateFontIndirect(const LOGFONT* font);
    // A font of the size in tenths of a point for the context's vertical
    // pixels per inch (the screen's, 96, without a context), converted to the
    // context's logical units.
    bool CreatePointFont(int pointSize, const std::wstring& face, CDC* dc = nullptr);
    // As CreatePointFont; lfHeight of the description holds tenths of a point.
    bool CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
    bool GetLogFont(LOGFONT* font) const;

    std::shared_ptr<const LOGFONT> GetDescription() const { return m_font; }
    static std::unique_ptr<CFont> FromDescription(std::shared_ptr<const LOGFONT> font);

protected:
    void Forget() override { m_font.reset(); }
    bool CopyFrom(const CGdiObject& other) override;

private:
    std::shared_ptr<const LOGFONT> m_font;
};
