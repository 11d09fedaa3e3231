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

#include "app/CEditModeView.h"
#include "document/C3DPoint.h"
#include "document/CBox.h"
#include "document/CDesignViewLink.h"
#include "platform/framework/CView.h"
#include "view/CDesignCommandStates.h"
#include "view/CEditContext.h"

#include <array>
#include <cstdint>
#include <memory>

class CBitmap;
class CEditMode;
class CPavinDoc;

class CPavinView : public CView, public CDesignViewLink, public CEditModeView, public CEditContext {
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
        // Edit modes.
        ID_MODE_SELECT = 32780,
        ID_MODE_EXTEND = 32781,
        ID_MODE_TURN = 32782,
        ID_MODE_SPECIAL = 32776,
        ID_MODE_MAKE_START = 32777,
        ID_MODE_KIT = 32844,
        ID_MODE_JOINT = 32779,
        ID_ZOOM_WINDOW = 32858,
        ID_PICTURE_REGION = 33061,
        ID_PAN = 32786,
        ID_MOVE_RUN = 32988,
        ID_COPY_RUN = 33029,
        ID_MEASURE = 33028,
        ID_TAP_OFF = 33030,
        // Actions.
        ID_NEW_RUN = 32789,
        ID_CALCULATE = 32790,
        ID_RESET = 32791,
        ID_PROPERTIES = 32861,
        ID_RUN_PROPERTIES = 32792,
        ID_DELETE = 32862,
        ID_NEW_TEXT = 32999,
        ID_NEW_IMAGE = 33000,
        // Exports of the view.
        ID_EXPORT_PICTURE = 32953,
        ID_EXPORT_DRAWING = 33004,
    };
    // The input box of typed distances.
    static constexpr UINT kDistancePrompt = 30152;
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

    // --- CDesignViewLink and CEditContext ---
    void SetModeCursor(int mode) override;
    void ShowModePrompt(int mode) override;
    // --- CEditModeView: Escape, the right button, capture loss ---
    void CancelMode() override;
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
    void ZoomAll() override;
    // The zoom commands (with their undo steps and beeps).
    void ZoomIn();
    void ZoomOut();

    // The preset whose angles equal these, or -1.
    static int FindPreset(const std::array<int, 3>& angles);
    static const std::array<int, 3>& PresetAngles(int preset);

    // The circle drawn around an element (the calculation errors show
    // where); radius 0 draws nothing.
    void SetHighlightCircle(CPoint centre, int radius, bool erase = true) override;
    CPoint GetHighlightCentre() const { return m_ptCircle; }
    int GetHighlightRadius() const { return m_nCircleRadius; }

    // The back buffer is valid (made and selected).
    bool HasBackBuffer() const { return m_pBufferDC != nullptr; }
    // How many back buffers the view has made.
    int GetBufferCount() const { return m_nBuffersMade; }
    CSize GetLastClientSize() const { return m_sizeLast; }

    // --- CEditContext ---
    CPavinDoc& Doc() override { return *GetDocument(); }
    CEditState& State() override { return m_edit; }
    void Beep() override;
    void Redraw() override;
    void ShowCursor(UINT cursorId) override;
    void Capture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override;
    void Command(UINT id) override;
    int AskDistance(std::wstring& text) override;
    CSize ClientSize() const override;
    CPoint ToDevice(CPoint point) const override;
    void ZoomToAnchor(CPoint point) override { ZoomToAnchor(point.x, point.y); }
    void PanBy(CPoint point) override;
    void RotateAboutPivot(int dx, int dy) override;
    void DrawBand(CPoint from, CPoint to, bool region, bool solid) override;
    // Labels, tap-off units, the picture export and the project information
    // are the pieces of their own dialogs and drawing: without them a label
    // is never found, a unit never placed and nothing exported.
    CLabel* FindLabelAt(CPoint point, CPoint device) override;
    void DrawLabel(CLabel& label, int flags, CPoint anchor, CPoint to) override;
    void MoveLabel(CLabel& label, CPoint offset, int mode) override;
    int EditLabel(CLabel& label, int flag) override;
    void ShowPropertyWindow() override;
    void ClosePropertyWindow() override;
    int GetEditSubMode() const override;
    bool PaintPicture(CBitmap& bitmap, CRect& titleBlock, bool exporting) override;
    void EditProjectInfo() override;
    bool MoveTapOffUnit(CBox* box, const C3DPoint& point, int face, CDev* unit, int flags) override;
    void ComputeWeight(CRun& run) override;
    void ExportView(const CRect& rect, int flags) override;

    // The route of a command: the view, its document, then the states of
    // the document's commands.
    bool OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly) override;
    // The states of the document's commands on menus and bars.
    CDesignCommandStates& CommandStates() { return m_commandStates; }

    // The mode object of a mode number (select for numbers outside 0..15).
    CEditMode& Mode(int mode);

    // --- state of the edit modes' gestures ---
    CEditState m_edit;
    // The last prompt shown (0 before any) and how many rubber bands or
    // regions were drawn on the window.
    UINT GetShownPrompt() const { return m_nPromptShown; }
    int GetBandCount() const { return m_nBandsDrawn; }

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
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDblClk(UINT flags, CPoint point) override;
    void OnMButtonDown(UINT flags, CPoint point) override;
    void OnMButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnCaptureChanged(CWnd* wnd) override;

    // Draws the document into the context: the boxes from back to front,
    // the marks of the edit mode when the paint shows them, then the labels.
    virtual void DrawDocument(CDC* dc);
    // The drawing's extents (boxes and labels); empty when there is nothing.
    virtual CRect DocumentExtents();
    // The tap-off selection dialog and the respacing of a run's units: the
    // dialog's result (1 a class chosen, 4 the weight to recompute, 6 units
    // placed, anything else nothing), and the respacing's (bit 0 changed,
    // bit 1 warn). Without the dialog nothing happens.
    virtual int RunTapOffDialog(CRun& run, int& chosenClass);
    virtual int RespaceTapOffs(CRun& run);
    virtual void ShowRespacingWarning(UINT message);

private:
    struct BackBuffer;

    void MapCommands();
    void MapEditCommands();
    void MapActionCommands();
    void ToggleLabelKind(int index);
    void OnNewLabel(int kind);
    void MakeModes();
    // The mouse point in drawing units; `clamp` holds it to the client area first.
    CEditEvent MakeEvent(UINT flags, CPoint point, bool clamp) const;
    // Ends a mode command: cursor, prompt, runs rebuilt, redraw.
    void ModeChanged();
    void OnSelectMode();
    void OnElementMode(int mode);
    void OnZoomWindow(int dragState);
    void OnPan();
    void OnRotate();
    void OnMoveRun(int dragState);
    void OnMeasure();
    void OnTapOffCommand();
    void OnNewRun();
    void OnCalculate();
    void OnReset();
    void OnDelete();
    void ArrowPan(UINT key);
    // Whether every run of the document still waits for its start.
    bool NoRunStarted() const;
    // Centres the view on the start of the design's first run at a scale
    // that shows it well.
    void FrameFirstRun();
    // Gives the extents the client area's shape (both axes one scale).
    void FitShape();
    // Shows the rectangle between two drawing points (64-bit, so that points
    // near the 32-bit limits stay exact).
    void ZoomBetween(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // The screen mapping of the present view state.
    class CMapping ScreenMapping() const;
    void PrepareScreen(CDC* dc);
    void PreparePrinter(CDC* dc);
    // The page's area left to the drawing, inside the title and the frame,
    // in device units.
    static CRect PrintedPageArea(CDC* dc);
    static int PrintTitleHeight(CDC* dc);
    // The area of the drawing that the page shows, in drawing units: the
    // drawing with its labels and a margin, or the view's area when empty.
    CRect PrintedDrawingArea();
    // The context to draw into: the back buffer or the target.
    CDC* PrepareBuffer(CDC* target);
    void DropBuffer();
    // Whether a paint into the context shows the marks of the edit mode.
    static bool ShowsMarks(CDC* dc);
    // The marks of the edit mode, under the labels.
    void DrawModeMarks(CDC* dc);
    // The element the calculation errors point at, over everything.
    void DrawHighlightCircle(CDC* dc);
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
    // Set while a paint has drawn the marks of the edit mode.
    bool m_bMarksDrawn = false;
    CPoint m_ptPivotProjected;
    std::array<std::unique_ptr<CEditMode>, edit_mode::kCount> m_modes;
    CDesignCommandStates m_commandStates{[this] { return GetDocument(); }};
    // Set while the view releases the capture itself.
    bool m_bReleasing = false;
    UINT m_nPromptShown = 0;
    int m_nBandsDrawn = 0;
};

// The process-wide print mapping: the drawing's area fixed on the first page
// of a print job, and the viewport origin that centres it on the page.
struct CPrintOrigin {
    int state = 0;
    CPoint origin;
    CSize window;
    CPoint centre;
    static CPrintOrigin& Get();
};
