#pragma once
// A text cell of the grid (kind 1): a text of one or more lines with its
// alignment, and optionally a text colour and a font of its own. Once set,
// the own colour and font stay set. A copy duplicates the own font.
//
// Typed text is kept whole: any length, line breaks (CR LF from the editor)
// and any characters.

#include "bom/CGridCell.h"

#include "platform/framework/CFont.h"

#include <memory>
#include <string>

class CGridTextCell : public CGridCell {
public:
    explicit CGridTextCell(std::wstring text = {});
    CGridTextCell(const CGridTextCell& other);

    const std::wstring& GetText() const { return m_strText; }
    void SetText(std::wstring text) { m_strText = std::move(text); }

    void SetTextColor(COLORREF colour);
    bool HasTextColor() const { return m_bHasColour; }
    COLORREF GetTextColor() const { return m_clrText; }

    void SetFont(const LOGFONT& font);
    bool HasFont() const { return m_bHasFont; }
    // The own font's description; false (font unchanged) without one.
    bool GetLogFont(LOGFONT* font) const;

    // One output of the whole text at (x, y); line feeds are not laid out.
    void Draw(CDC* dc, int x, int y) override;
    // The text laid out in the rectangle by lines, with the alignment, top
    // aligned, clipped, not wrapped; nothing for an alignment other than 0-2.
    void DrawInRect(CDC* dc, int x, int y, int width, int height) override;
    // The extent of the lines in the own font (whatever IgnoreCellFonts says).
    CSize Measure(CDC* dc) override;
    // Runs the in-place editor modally; a confirmed edit replaces the text.
    // Answers 0 when the dialog answered 0, else 1 (a cancel answers 1 too).
    int CreateEditor(CGridControl* grid, LOGFONT font, COLORREF colour, int x, int y, int width,
                     int height) override;

private:
    // Sets the own colour and font into dc for one output, and puts back
    // what was there afterwards.
    template <class Output>
    void WithOwnLook(CDC* dc, bool honourIgnore, Output output);

    std::wstring m_strText;
    COLORREF m_clrText = 0;
    bool m_bHasColour = false;
    std::unique_ptr<CFont> m_pFont;
    bool m_bHasFont = false;
};

// The extent of a text of lines split at every line feed: the widest line's
// width and the sum of the line heights. An empty text is (0, 0); a text
// ending in a line feed counts one more empty line. A carriage return before
// a line feed belongs to the break, not to the line.
CSize MeasureTextLines(CDC* dc, const std::wstring& text);
