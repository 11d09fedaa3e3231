#pragma once
// The design view exported to a file the user names: as a picture (a JPEG
// unless the name ends in ".bmp") or as a DXF drawing. The document's first
// view paints what is written; the document proposes the file name.

#include "platform/core/Types.h"

#include <string>

class CBitmap;
class CDC;
class CDesignViewLink;
class CPavinDoc;

class CViewExport {
public:
    explicit CViewExport(CPavinDoc& doc) : m_doc(doc) {}

    // Asks for the file, then writes the picture: the whole view up to the
    // title block's corner, or the device rectangle given. With `drawing`,
    // the view's drawing as a DXF file instead (the region plays no part).
    // Nothing happens without a design view or when the user cancels; a
    // picture that cannot be written beeps.
    void Export(const CRect& region, bool drawing);

private:
    // The path the user chooses (asked about when it leaves the document's
    // naming pattern); empty when cancelled.
    std::wstring AskPath(bool drawing) const;
    // Records a repaint of the view into the DXF file at the path.
    void ExportDrawing(CDesignViewLink& view, const std::wstring& path);
    // Writes the part `rect` of the painted view with a white frame; only
    // `inside` (within the painted view) is copied, the rest stays white.
    static bool SavePicture(CDC& screen, CBitmap& painted, const CRect& rect, const CRect& inside,
                            const std::wstring& path, bool jpeg);

    CPavinDoc& m_doc;
};
