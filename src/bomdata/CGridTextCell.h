#pragma once
// A text cell of a grid sheet (kind 1): a text of one or more lines with
// its alignment, and optionally a text colour and a font of its own. Once
// set, the own colour and font stay set.
//
// Typed text is kept whole: any length, line breaks (CR LF from the editor)
// and any characters.

#include "bomdata/CGridCell.h"

#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <optional>
#include <string>

class CGridTextCell : public CGridCell {
public:
    explicit CGridTextCell(std::wstring text = {}) : CGridCell(kindText), m_strText(std::move(text)) {}

    const std::wstring& GetText() const { return m_strText; }
    void SetText(std::wstring text) { m_strText = std::move(text); }

    void SetTextColor(COLORREF colour) { m_colour = colour; }
    bool HasTextColor() const { return m_colour.has_value(); }
    COLORREF GetTextColor() const { return m_colour.value_or(0); }

    void SetFont(const LOGFONT& font) { m_font = font; }
    bool HasFont() const { return m_font.has_value(); }
    // The own font's description; false (font unchanged) without one.
    bool GetLogFont(LOGFONT* font) const;

private:
    std::wstring m_strText;
    std::optional<COLORREF> m_colour;
    std::optional<LOGFONT> m_font;
};
