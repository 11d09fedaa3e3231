#pragma once
// How the grid control draws, measures and edits a cell of its sheet, by
// the cell's kind: a text cell in its own colour and font, a picture cell's
// pixels, nothing for the empty cell.
//
// Drawing takes the context's text colour as a sign: a context whose text
// colour is the system highlight-text colour draws a selected cell, and a
// cell's own colour gives way to it then.

#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <string>

class CDC;
class CGridCell;
class CGridControl;

class CGridCellPainter {
public:
    // The content with its origin at (x, y): a text as one output, line
    // feeds not laid out; a whole picture.
    static void Draw(const CGridCell& cell, CDC* dc, int x, int y);
    // The content fitted into the rectangle: a text laid out by lines with
    // the cell's alignment, top aligned, clipped, not wrapped (nothing for
    // an alignment other than 0-2); a picture's top-left part of that size,
    // cut, not stretched.
    static void DrawInRect(const CGridCell& cell, CDC* dc, int x, int y, int width, int height);
    // A text's extent in its own font (whatever IgnoreCellFonts says), a
    // picture's size; (0, 0) for the empty cell.
    static CSize Measure(const CGridCell& cell, CDC* dc);
    // Edits a text cell in place over the rectangle (grid client
    // coordinates), modally; a confirmed edit replaces the text. 0 when the
    // cell has no editor or the dialog answered 0, else 1 (a cancel answers
    // 1 too).
    static int Edit(CGridCell& cell, CGridControl* grid, LOGFONT font, COLORREF colour, int x, int y, int width,
                    int height);

    // The process-wide switch: text cells draw with the context's font (the
    // grid font) instead of their own. Off at start.
    static void SetIgnoreCellFonts(bool ignore) { s_bIgnoreCellFonts = ignore; }
    static bool IgnoreCellFonts() { return s_bIgnoreCellFonts; }

private:
    static inline bool s_bIgnoreCellFonts = false;
};

// The extent of a text of lines split at every line feed: the widest line's
// width and the sum of the line heights. An empty text is (0, 0); a text
// ending in a line feed counts one more empty line. A carriage return before
// a line feed belongs to the break, not to the line.
CSize MeasureTextLines(CDC* dc, const std::wstring& text);
