#pragma once
// A font described by a LOGFONT. Its height is in logical units of the
// context it is drawn in; faces missing on this system are drawn with a
// metric-compatible face (see FontFaceMap.h).

#include "platform/framework/CGdiObjectWith.h"
#include "platform/core/LogFont.h"

#include <string>

class CDC;

class CFont : public CGdiObjectWith<CFont, const LOGFONT> {
public:
    CFont() = default;

    Kind GetKind() const override { return Kind::Font; }

    bool CreateFontIndirect(const LOGFONT* font);
    // A font of the size in tenths of a point for the context's vertical
    // pixels per inch (the screen's, 96, without a context), converted to the
    // context's logical units.
    bool CreatePointFont(int pointSize, const std::wstring& face, CDC* dc = nullptr);
    // As CreatePointFont; lfHeight of the description holds tenths of a point.
    bool CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
    bool GetLogFont(LOGFONT* font) const;
};
