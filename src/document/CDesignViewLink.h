#pragma once
// What the design document asks of its design view (its first view). The
// design view implements it.

#include "platform/core/Types.h"

class CBitmap;

class CDesignViewLink {
public:
    // The cursor and the status-bar prompt of an edit mode.
    virtual void SetModeCursor(int mode) = 0;
    virtual void ShowModePrompt(int mode) = 0;
    // A preset view 0 to 13 turns the scene to that preset; any other index
    // only records which preset (if any) the scene's present angles match.
    virtual void SetViewPreset(int preset) = 0;
    // Shows the rectangle of the design (internal units).
    virtual void ZoomToRect(const CRect& rect) = 0;
    // Fits the whole drawing into the view.
    virtual void ZoomAll() = 0;
    // The circle drawn around an element (drawing units; radius 0 draws
    // none), with the view invalidated (`erase`: its background too).
    virtual void SetHighlightCircle(CPoint centre, int radius, bool erase) = 0;
    // Which of the two variants of the window edit mode runs: 0 zooms to
    // the window, 1 takes it as the region of a picture.
    virtual int GetEditSubMode() const { return 0; }
    // Paints the view as its window shows it into a new bitmap of its client
    // size; `exporting`: as exports draw it (black and white, without the
    // edit mode's marks). `titleBlock` gets the title block's rectangle of
    // that paint (device pixels, empty without one). False when the view
    // cannot paint.
    virtual bool PaintPicture(CBitmap& bitmap, CRect& titleBlock, bool exporting)
    {
        (void)bitmap;
        (void)exporting;
        titleBlock = CRect();
        return false;
    }

protected:
    ~CDesignViewLink() = default;
};
