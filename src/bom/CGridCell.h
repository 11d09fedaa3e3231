#pragma once
// A cell of the grid control: the empty cell (kind 0) and the base of the
// text cell (kind 1) and the picture cell (kind 2). The grid stores, copies,
// draws, measures and edits its cells only through these operations and the
// kind, which the concrete class fixes at construction.
//
// Drawing takes the context's text colour as a sign: a context whose text
// colour is the system highlight-text colour draws a selected cell, and a
// cell's own colour gives way to it then.

#include "platform/framework/LogFont.h"
#include "platform/framework/Types.h"

#include <memory>

class CDC;
class CGridControl;

class CGridCell {
public:
    enum Kind { kindEmpty = 0, kindText = 1, kindBitmap = 2 };

    CGridCell() = default;
    CGridCell(const CGridCell& other) = default;
    CGridCell& operator=(const CGridCell&) = delete;
    virtual ~CGridCell() = default;

    int GetKind() const { return m_nKind; }
    // 0 left, 1 centred, 2 right (text cells).
    void SetAlignment(int alignment) { m_nAlign = alignment; }
    int GetAlignment() const { return m_nAlign; }

    // The content with its origin at (x, y).
    virtual void Draw(CDC* dc, int x, int y);
    // The content fitted into the rectangle (x, y, width, height).
    virtual void DrawInRect(CDC* dc, int x, int y, int width, int height);
    virtual CSize Measure(CDC* dc);
    // Edits the cell in place over the rectangle (grid client coordinates);
    // 0 when the cell has no editor.
    virtual int CreateEditor(CGridControl* grid, LOGFONT font, COLORREF colour, int x, int y, int width,
                             int height);

    // A new copy of the cell made by its kind; null for a kind other than
    // 0, 1 and 2.
    static std::unique_ptr<CGridCell> CopyOf(const CGridCell& cell);

    // The process-wide switch: text cells draw with the context's font (the
    // grid font) instead of their own. Off at start.
    static void SetIgnoreCellFonts(bool ignore) { s_bIgnoreCellFonts = ignore; }
    static bool IgnoreCellFonts() { return s_bIgnoreCellFonts; }

protected:
    explicit CGridCell(int kind) : m_nKind(kind) {}

private:
    int m_nKind = kindEmpty;
    int m_nAlign = 0;
    static inline bool s_bIgnoreCellFonts = false;
};
