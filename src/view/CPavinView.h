#pragma once
// The design view: the upper pane of a design window. It shows the
// document's projected scene through a mapping of drawing units (internal
// length units, y upward) onto the window, draws it into a back buffer that
// it keeps between paints, adds the overlays of the current edit mode, and
// zooms, turns to the fourteen preset projections and prints.
//
// The view geometry (centre, extents, zoom bounds, edit mode, preset index)
// lives in the document, so a reopened document and every undo step show the
// same picture. The view keeps only what belongs to the window: the size of
// the last layout, the back buffer and the state of a mouse gesture.

#include "document/C3DPoint.h"
#include "document/CBox.h"
#include "document/CDesignViewLink.h"
#include "platform/framework/CView.h"

#include <array>
#include <cstdint>
#include <memory>

class CBitmap;
class CPavinDoc;

class CPavinView : public CView, public CDesignViewLink {
public:
    // Commands handled by the view.
    enum : UINT {
        ID_ZOOM_IN = 32783,
        ID_ZOOM_OUT = 32784,
        ID_ZOOM_ALL = 32785,
        ID_REBUILD = 32788,
        ID_VIEW_ANGLES = 33025,
        ID_PRINT = 32860,
        ID_PRINT_PREVIEW = 32864,
        ID_ROTATE = 33024,
    };
    // The status-bar pane of the distance read-out.
    static constexpr UINT kDistancePane = 513;
    static constexpr int kPresetCount = 14;
    // The preset index of angles typed in the view-angle dialog.
    static constexpr int kCustomAngles = -2;
    // The edit mode of the mouse rotation.
    static constexpr int kRotateMode = 13;

    CPavinView();
    ~CPavinView() override;

    CPavinDoc* GetDocument() const;

    // --- CDesignViewLink ---
    void SetModeCursor(int mode) override;
    void ShowModePrompt(int mode) override;
    // 0..13: turns the scene to the preset (undo step "ZV"), rebuilds the
    // runs, redraws and fits the drawing. Any other index only looks the
    // present angles up in the table.
    void SetViewPreset(int preset) override;
    void ZoomToRect(const CRect& rect) override { ZoomToRect(rect.left, rect.top, rect.right, rect.bottom); }

    // Shows the rectangle between two drawing points; beeps and keeps the
    // view when a side is shorter than 3 units.
    void ZoomToRect(int x1, int y1, int x2, int y2);
    // Shows the rectangle between the anchor point and (x, y).
    void ZoomToAnchor(int x, int y);
    // Fits the drawing's extents into the view; an empty drawing keeps the
    // view as it is.
    void ZoomAll();
    // The zoom commands (with their undo steps and beeps).
    void ZoomIn();
    void ZoomOut();

    // The preset whose angles equal these, or -1.
    static int FindPreset(const std::array<int, 3>& angles);
    static const std::array<int, 3>& PresetAngles(int preset);

    // The circle drawn around an element (the calculation errors show
    // where); radius 0 draws nothing.
    void SetHighlightCircle(CPoint centre, int radius);

    // The back buffer is valid (made and selected).
    bool HasBackBuffer() const { return m_pBufferDC != nullptr; }
    // How many back buffers the view has made.
    int GetBufferCount() const { return m_nBuffersMade; }
    CSize GetLastClientSize() const { return m_sizeLast; }

    // --- state of the edit modes' gestures ---
    int m_nSavedMode = 0;
    int m_nDragState = 0;
    CPoint m_ptAnchor;
    CPoint m_ptLast;
    CPoint m_ptMouse;
    C3DPoint m_ptPivot;
    C3DPoint m_ptMeasure1;
    C3DPoint m_ptMeasure2;
    bool m_bRotationCircle = false;

protected:
    void OnDraw(CDC* dc) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;

    bool OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;

    // Draws the document into the context: the boxes from back to front,
    // then the labels.
    virtual void DrawDocument(CDC* dc);
    // The drawing's extents (boxes and labels); empty when there is nothing.
    virtual CRect DocumentExtents();

private:
    struct BackBuffer;

    void MapCommands();
    CSize ClientSize() const;
    // Gives the extents the client area's shape (both axes one scale).
    void FitShape();
    // Shows the rectangle between two drawing points (64-bit, so that points
    // near the 32-bit limits stay exact).
    void ZoomBetween(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // The screen mapping of the present view state.
    class CMapping ScreenMapping() const;
    void PrepareScreen(CDC* dc);
    void PreparePrinter(CDC* dc);
    // The context to draw into: the back buffer or the target.
    CDC* PrepareBuffer(CDC* target);
    void DropBuffer();
    void DrawOverlays(CDC* dc);
    void DrawFocusCross(CDC* dc);
    void DrawDirectionLines(CDC* dc, std::uint32_t mask);
    void DrawMeasureMarks(CDC* dc);
    void DrawPrintFrame(CDC* dc, CPrintInfo* info);
    void OnViewAngles();
    void LeaveRotateMode();
    void OnPrintCommand();
    void OnUpdateDistance(class CCmdUI* ui);
    int PixelsToUnits(CDC* dc, int pixels) const;
    // Holds the document's view state to what can be drawn (bad files).
    void SanitizeViewState();

    CPavinDoc* m_pDoc = nullptr;
    CSize m_sizeLast;
    std::unique_ptr<BackBuffer> m_pBuffer;
    CDC* m_pBufferDC = nullptr;
    int m_nBuffersMade = 0;
    CPoint m_ptCircle;
    int m_nCircleRadius = 0;
    CPoint m_ptPivotProjected;
};

// The process-wide print origin: computed on the first page of a print job.
struct CPrintOrigin {
    int state = 0;
    CPoint origin;
    static CPrintOrigin& Get();
};
