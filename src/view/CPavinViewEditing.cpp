// The design view as the edit modes' context: the mode objects, the mouse
// fed to them in drawing units, the mode commands, the cursor and prompt of
// each mode, and the end of whatever is under way (Escape, the right button,
// a lost capture).

#include "view/CPavinView.h"

#include "services/CLanguageUi.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CClientDC.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CMapping.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/Cursors.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "properties/CPropDialog.h"
#include "properties/TapOffMove.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "view/CChildFrame.h"
#include "view/CDrawingState.h"
#include "view/CElementToolMode.h"
#include "view/CLabelDragMode.h"
#include "view/CLabelFigure.h"
#include "view/CMeasureMode.h"
#include "view/CMoveRunMode.h"
#include "view/CPanMode.h"
#include "view/CRotateMode.h"
#include "view/CRunStartMode.h"
#include "view/CSelectMode.h"
#include "view/CTapOffMode.h"
#include "view/CTurnMode.h"
#include "view/CViewExport.h"
#include "view/CZoomWindowMode.h"
#include "view/EditModeLook.h"
#include "view/EditUndoCodes.h"
#include "view/LabelPainting.h"
#include "view/TapOffFlags.h"

#include <algorithm>

namespace {

// False for a null run too, so OnSelectMode chooses the run-start mode when there is no run at
// all.
bool IsRunStarted(const CRun* run) { return run && run->m_nFlags != 0; }

} // namespace

// Fills every slot of m_modes. Mode() follows the pointer without testing it, so a new mode number
// below kCount needs its object here before it can be set.
void CPavinView::MakeModes()
{
    using namespace edit_mode;
    auto& m = m_modes;
    m[kSelect] = std::make_unique<CSelectMode>(*this);
    // The element tools share one class and differ only in the undo code and the document method
    // that they are given.
    m[kExtend] = std::make_unique<CElementToolMode>(*this, undo_code::kExtend, &CPavinDoc::ExtendRunAt);
    m[kInsertSpecial] =
        std::make_unique<CElementToolMode>(*this, undo_code::kInsertSpecial, &CPavinDoc::InsertType8At);
    m[kTurn] = std::make_unique<CTurnMode>(*this);
    m[kMakeStart] = std::make_unique<CElementToolMode>(*this, undo_code::kMakeStart, &CPavinDoc::MakeRunStartAt);
    m[kInsertKit] = std::make_unique<CElementToolMode>(*this, undo_code::kInsertKit, &CPavinDoc::InsertType7At);
    m[kInsertJoint] = std::make_unique<CElementToolMode>(*this, undo_code::kInsertJoint, &CPavinDoc::InsertType9At);
    m[kZoomWindow] = std::make_unique<CZoomWindowMode>(*this);
    // The two pan modes have separate objects, so a member set in one is not seen by the other;
    // what both need has to go through m_edit or the document.
    m[kPan] = std::make_unique<CPanMode>(*this);
    m[kPanDrag] = std::make_unique<CPanMode>(*this);
    m[kRunStart] = std::make_unique<CRunStartMode>(*this);
    m[kLabelDrag] = std::make_unique<CLabelDragMode>(*this);
    m[kMoveRun] = std::make_unique<CMoveRunMode>(*this);
    m[kRotate] = std::make_unique<CRotateMode>(*this);
    m[kMeasure] = std::make_unique<CMeasureMode>(*this);
    m[kTapOff] = std::make_unique<CTapOffMode>(*this);
}

CEditMode& CPavinView::Mode(int mode)
{
    // A number outside the table, such as 20 or -1, gets the select mode instead of reading past
    // the array.
    if (mode < 0 || mode >= edit_mode::kCount)
        mode = edit_mode::kSelect;
    return *m_modes[static_cast<std::size_t>(mode)];
}

void CPavinView::MapEditCommands()
{
    MapCommand(ID_MODE_SELECT, [this] { OnSelectMode(); });
    const struct {
        UINT id;
        int mode;
    } elementModes[] = {{ID_MODE_EXTEND, edit_mode::kExtend},         {ID_MODE_TURN, edit_mode::kTurn},
                        {ID_MODE_SPECIAL, edit_mode::kInsertSpecial}, {ID_MODE_MAKE_START, edit_mode::kMakeStart},
                        {ID_MODE_KIT, edit_mode::kInsertKit},         {ID_MODE_JOINT, edit_mode::kInsertJoint}};
    for (const auto& entry : elementModes) {
        // Copied for the handler, because the table is local and gone when the command arrives.
        const int mode = entry.mode;
        MapCommand(entry.id, [this, mode] { OnElementMode(mode); });
    }
    // The argument becomes the drag state: 0 zooms to the rectangle, 1 picks the picture region.
    // The move and copy commands below share their mode in the same way.
    MapCommand(ID_ZOOM_WINDOW, [this] { OnZoomWindow(0); });
    MapCommand(ID_PICTURE_REGION, [this] { OnZoomWindow(1); });
    MapCommand(ID_PAN, [this] { OnPan(); });
    MapCommand(ID_ROTATE, [this] { OnRotate(); });
    MapCommand(ID_MOVE_RUN, [this] { OnMoveRun(0); });
    MapCommand(ID_COPY_RUN, [this] { OnMoveRun(1); });
    auto runMovable = [this](CCmdUI* ui) {
        const CPavinDoc* doc = GetDocument();
        const CRun* run = doc ? doc->GetCurrentRun() : nullptr;
        // The test for a started run also rejects null, so it has to stand before the catalog
        // status.
        ui->Enable(IsRunStarted(run) && run->m_nCatalogStatus != 0);
    };
    MapUpdate(ID_MOVE_RUN, runMovable);
    MapUpdate(ID_COPY_RUN, runMovable);
    MapCommand(ID_MEASURE, [this] { OnMeasure(); });
}

// --- context services ---------------------------------------------------------

void CPavinView::Beep()
{
    if (CHost* host = CHost::Current())
        host->Beep();
}

void CPavinView::Redraw()
{
    // Invalidate only marks the window; UpdateWindow paints it at once, so a drag shows each step
    // without waiting for the message queue to empty.
    Invalidate();
    UpdateWindow();
}

void CPavinView::SetModeCursor(int mode)
{
    // The cursor depends on the drag state as well as the mode, so m_nDragState has to be set
    // before this call. An id of 0 keeps the present cursor.
    if (const UINT id = edit_mode::CursorOf(mode, m_edit.m_nDragState); id != 0)
        ShowCursor(id);
}

void CPavinView::ShowCursor(UINT cursorId)
{
    AfxSetCursor(cursorId, this);
}

void CPavinView::ShowModePrompt(int mode)
{
    const UINT prompt = edit_mode::PromptOf(mode);
    // A mode without a prompt leaves the last one standing, both in the frame and in
    // m_nPromptShown.
    if (prompt == 0)
        return;
    m_nPromptShown = prompt;
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->SetPrompt(prompt);
}

void CPavinView::Capture()
{
    SetCapture();
}

void CPavinView::ReleaseCapture()
{
    if (GetCapture() != this)
        return;
    // Giving up the capture calls OnCaptureChanged before the call returns. The flag keeps that
    // handler from taking the view's own release for a lost capture and cancelling the mode.
    m_bReleasing = true;
    CWnd::ReleaseCapture();
    m_bReleasing = false;
}

bool CPavinView::HasCapture() const
{
    return GetCapture() == this;
}

void CPavinView::Command(UINT id)
{
    // The command has run by the time this returns, so a caller must expect another edit mode or a
    // changed document afterwards.
    SendMessage(WM_COMMAND, id, 0);
}

int CPavinView::AskDistance(std::wstring& text)
{
    const CWinApp* app = AfxGetApp();
    return theLanguageUi.InputBox(text, app ? app->LoadResourceString(kDistancePrompt) : std::wstring());
}

CPoint CPavinView::ToDevice(CPoint point) const
{
    return ScreenMapping().LPtoDP(point);
}

void CPavinView::PanBy(CPoint point)
{
    CPavinDoc& doc = Doc();
    const CPoint centre = doc.GetViewCentre();
    // The centre moves by the anchor minus the mouse point. With the anchor at x = 100, the mouse
    // at 130 and the centre at 500, the new centre is 470, which brings the anchor back under the
    // mouse. The anchor therefore stays the same for the whole drag.
    doc.SetViewCentre(CPoint(centre.x + (m_edit.m_ptAnchor.x - point.x), centre.y + (m_edit.m_ptAnchor.y - point.y)));
    doc.SetModifiedFlag(true);
    Redraw();
}

void CPavinView::RotateAboutPivot(int dx, int dy)
{
    CPavinDoc& doc = Doc();
    CScene3D& scene = doc.GetScene();
    const CPoint before = scene.Project(m_edit.m_ptPivot);
    // The pivot's distance from the view centre is kept across the turn so that it stays at the
    // same place in the window. A pivot projected at 300 with the centre at 250 gives 50; if it
    // lands at 340 after the turn, the centre becomes 290.
    const CPoint offset(before.x - doc.GetViewCentre().x, before.y - doc.GetViewCentre().y);
    scene.SetRotation(dx, dy, 0, true, true);
    const CPoint after = scene.Project(m_edit.m_ptPivot);
    doc.SetViewCentre(CPoint(after.x - offset.x, after.y - offset.y));
    // Has to follow SetRotation, as it compares the new angles with the presets; -1 turns nothing
    // itself.
    SetViewPreset(-1);
    Redraw();
}

// A band that is not solid is drawn by inverting, so a second call with the same points erases it.
// A gesture has to repeat the old rectangle exactly before it draws the next. A solid band stays
// until the window is repainted.
void CPavinView::DrawBand(CPoint from, CPoint to, bool region, bool solid)
{
    CClientDC dc(this);
    // Gives the context the view's mapping, as the points are in drawing units and a new client
    // context works in pixels.
    OnPrepareDC(&dc);
    const COLORREF colour = region ? RGB(0, 0, 255) : RGB(255, 0, 0);
    // Width 0 makes the line one pixel wide at any zoom.
    CPen pen(solid ? PS_SOLID : PS_DASHDOT, 0, colour);
    CPen* oldPen = dc.SelectObject(&pen);
    auto* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    const int oldRop = solid ? dc.GetROP2() : dc.SetROP2(R2_NOTXORPEN);
    dc.Rectangle(from.x, from.y, to.x, to.y);
    dc.SetROP2(oldRop);
    if (oldBrush)
        dc.SelectObject(oldBrush);
    // The pen is destroyed before the context, as it was declared after it, so it must not still
    // be selected at the end of the function.
    if (oldPen)
        dc.SelectObject(oldPen);
    ++m_nBandsDrawn;
}

CLabel* CPavinView::FindLabelAt(CPoint /*point*/, CPoint device) { return ::FindLabelAt(Doc(), device); }

void CPavinView::DrawLabel(CLabel& label, int flags, CPoint anchor, CPoint to)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    // While it is drawn, the label's drawn rectangle carries the drag.
    const CRect drawn = label.m_rcDraw;
    label.m_rcDraw = CRect(anchor.x, anchor.y, to.x, to.y);
    CLabelFigure(label).Draw(dc, flags);
    // Restores the stored rectangle, which also drops anything that Draw wrote into it.
    label.m_rcDraw = drawn;
}

// Does not redraw; the caller has to do that once the label has its new place.
void CPavinView::MoveLabel(CLabel& label, CPoint offset, int mode)
{
    CLabelFigure(label).ComputeAnchors(offset.x, offset.y, mode);
    Doc().SetModifiedFlag(true);
}

int CPavinView::EditLabel(CLabel& label, int flag)
{
    // Stays empty, because the label already has its owner and is edited in place. OnNewLabel
    // passes flag 1 and takes a result of 1 as accepted.
    std::unique_ptr<CLabel> none;
    return CLabelFigure::Edit(none, label, flag == 1);
}

int CPavinView::GetEditSubMode() const
{
    return m_edit.m_nDragState;
}

void CPavinView::EditProjectInfo()
{
    // Tests the pointer itself, because Doc() would follow a null one.
    if (CPavinDoc* doc = GetDocument())
        doc->EditProjectInfo();
}
bool CPavinView::MoveTapOffUnit(CBox* box, const C3DPoint& point, int face, CDev* unit, int flags)
{
    return ::MoveTapOffUnit(box, point, face, unit, flags) == 1;
}
void CPavinView::ComputeWeight(CRun& run) { run.ComputeWeight(); }
void CPavinView::ExportView(const CRect& rect, int flags)
{
    if (CPavinDoc* doc = GetDocument())
        CViewExport(*doc).Export(rect, flags != 0);
}

void CPavinView::ShowPropertyWindow()
{
    CPropDialog::Show();
}

void CPavinView::ClosePropertyWindow()
{
    CPropDialog::Notify(&Doc().GetDocProps(), WM_CLOSE);
}

// --- mouse ------------------------------------------------------------------

CEditEvent CPavinView::MakeEvent(UINT flags, CPoint point, bool clamp) const
{
    CEditEvent event;
    event.flags = flags;
    // Holds the point to the last pixel inside: in a client area 800 wide, 950 becomes 799 and -5
    // becomes 0. The inner std::max keeps the upper bound from falling below the lower one in an
    // empty window, which std::clamp does not allow.
    if (clamp) {
        CRect client;
        GetClientRect(&client);
        point.x = std::clamp(point.x, client.left, std::max(client.left, client.right - 1));
        point.y = std::clamp(point.y, client.top, std::max(client.top, client.bottom - 1));
    }
    event.device = point;
    // Uses the mapping of this moment, so the drawing point no longer matches the device point
    // once the view centre or scale changes.
    event.point = ScreenMapping().DPtoLP(point);
    return event;
}

void CPavinView::OnLButtonDown(UINT flags, CPoint point)
{
    if (!GetDocument())
        return;
    Mode(Doc().GetEditMode()).OnLButtonDown(MakeEvent(flags, point, false));
}

void CPavinView::OnLButtonUp(UINT flags, CPoint point)
{
    if (!GetDocument())
        return;
    // Releases and moves are clamped, unlike presses, because a captured mouse can be outside the
    // window when they arrive.
    Mode(Doc().GetEditMode()).OnLButtonUp(MakeEvent(flags, point, true));
}

void CPavinView::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (GetDocument() && Doc().GetEditMode() == edit_mode::kSelect)
        Mode(edit_mode::kSelect).OnLButtonDblClk(MakeEvent(flags, point, false));
}

void CPavinView::OnRButtonDown(UINT flags, CPoint point)
{
    if (!GetDocument())
        return;
    Mode(Doc().GetEditMode()).OnRButtonDown(MakeEvent(flags, point, false));
}

void CPavinView::OnRButtonDblClk(UINT flags, CPoint point)
{
    if (GetDocument() && Doc().GetEditMode() == edit_mode::kSelect)
        Mode(edit_mode::kSelect).OnRButtonDblClk(MakeEvent(flags, point, false));
}

void CPavinView::OnMButtonDown(UINT flags, CPoint point)
{
    // Ignored while a window holds the capture, so the middle button cannot break into a drag that
    // is under way.
    if (!GetDocument() || GetCapture() || Doc().GetEditMode() == edit_mode::kPanDrag)
        return;
    // OnPan is a switch, so calling it when the pan mode is already on would leave the mode. The
    // press is then handed on as a left press, which starts the drag.
    if (Doc().GetEditMode() != edit_mode::kPan)
        OnPan();
    OnLButtonDown(flags, point);
    ShowCursor(cursor::kPan);
}

void CPavinView::OnMButtonUp(UINT flags, CPoint point)
{
    if (!GetDocument())
        return;
    if (Doc().GetEditMode() == edit_mode::kPanDrag)
        OnLButtonUp(flags, point);
    // The mode is read again, since the release above may have ended the drag and gone back to
    // kPan. OnPan then returns to the saved mode, even if the pan mode was already on before the
    // press.
    if (Doc().GetEditMode() == edit_mode::kPan)
        OnPan();
}

void CPavinView::OnMouseMove(UINT flags, CPoint point)
{
    if (!GetDocument())
        return;
    const CEditEvent event = MakeEvent(flags, point, true);
    m_edit.m_ptMouse = event.point;
    // Remembered because the handler may switch modes, and the test below needs the mode from
    // before the move.
    const int before = Doc().GetEditMode();
    Mode(before).OnMouseMove(event);
    // A tap-off unit dragged off its box: the same move places it.
    if (before == edit_mode::kSelect && Doc().GetEditMode() == edit_mode::kTapOff)
        Mode(edit_mode::kTapOff).OnMouseMove(event);
}

void CPavinView::OnCaptureChanged(CWnd* wnd)
{
    CView::OnCaptureChanged(wnd);
    if (m_bReleasing || wnd == this || !GetDocument())
        return;
    const int mode = Doc().GetEditMode();
    // Only modes that depend on a held drag end with the capture. The tap-off mode counts only
    // with a negative class, that is, while a unit is dragged; the others, such as extend, stay
    // on.
    const bool gesture = mode == edit_mode::kZoomWindow || mode == edit_mode::kPanDrag ||
                         mode == edit_mode::kLabelDrag || mode == edit_mode::kRotate ||
                         (mode == edit_mode::kTapOff && m_edit.m_nTapOffClass < 0);
    if (gesture)
        CancelMode();
}

// --- ending and choosing modes ---------------------------------------------------

void CPavinView::CancelMode()
{
    CPavinDoc* doc = GetDocument();
    if (!doc || doc->GetEditMode() == edit_mode::kSelect)
        return;
    // Cancel has to run while the mode is still set, so that it can clean up its own gesture.
    // OnSelectMode then goes to the select or run-start mode and not back to the saved one.
    Mode(doc->GetEditMode()).Cancel();
    OnSelectMode();
}

// The common end of the mode commands. The new edit mode and drag state must be set before the
// call, since the cursor and prompt are taken from them, and the runs are rebuilt before the
// redraw so that the picture shows the result.
void CPavinView::ModeChanged()
{
    CPavinDoc& doc = Doc();
    ClearTapOffFlagsForMode(doc);
    SetModeCursor(doc.GetEditMode());
    ShowModePrompt(doc.GetEditMode());
    doc.RebuildRuns();
    Redraw();
}

void CPavinView::OnSelectMode()
{
    if (!m_pDoc)
        m_pDoc = dynamic_cast<CPavinDoc*>(CView::GetDocument());
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    // Without a started run there is nothing to select, so Escape in the run-start mode comes
    // straight back to it.
    const int mode = IsRunStarted(doc->GetCurrentRun()) ? edit_mode::kSelect : edit_mode::kRunStart;
    m_edit.m_nSavedMode = mode;
    doc->SetEditMode(m_edit.m_nSavedMode);
    m_edit.m_nDragState = 0;
    ModeChanged();
}

void CPavinView::OnElementMode(int mode)
{
    CPavinDoc& doc = Doc();
    CDev::SelectBox(CDevSelection::Element(), 0, nullptr);
    m_edit.m_nSavedMode = mode;
    doc.SetEditMode(m_edit.m_nSavedMode);
    if (mode == edit_mode::kExtend || mode == edit_mode::kTurn) {
        const CRun* run = doc.GetCurrentRun();
        const CDev* head = run ? run->GetCurrentElement() : nullptr;
        // The directions come from the ports of the run's current element; without a run or
        // element the mask is 0 and no direction is allowed. The other element modes leave the
        // mask untouched.
        doc.SetAllowedDirections(head ? static_cast<std::uint32_t>(head->GetPortMask()) : 0);
    }
    ModeChanged();
}

void CPavinView::OnZoomWindow(int dragState)
{
    CPavinDoc& doc = Doc();
    if (doc.GetEditMode() == edit_mode::kZoomWindow) {
        Beep();
        return;
    }
    // Pan and rotate are passing modes that have already saved the mode to return to. Going from
    // select to pan to zoom window must keep select, not pan.
    if (doc.GetEditMode() != edit_mode::kPan && doc.GetEditMode() != edit_mode::kRotate)
        m_edit.m_nSavedMode = doc.GetEditMode();
    doc.SetEditMode(edit_mode::kZoomWindow);
    m_edit.m_nDragState = dragState;
    ModeChanged();
}

void CPavinView::OnPan()
{
    CPavinDoc& doc = Doc();
    const int mode = doc.GetEditMode();
    if (mode == edit_mode::kPan || mode == edit_mode::kPanDrag) {
        Mode(mode).Cancel();
        doc.SetEditMode(m_edit.m_nSavedMode);
    } else {
        // Extend, then rotate, then pan keeps extend as the saved mode, so leaving the pan returns
        // to extend and not to the rotation.
        if (mode != edit_mode::kZoomWindow && mode != edit_mode::kRotate)
            m_edit.m_nSavedMode = mode;
        doc.SetEditMode(edit_mode::kPan);
    }
    ModeChanged();
}

void CPavinView::OnRotate()
{
    CPavinDoc& doc = Doc();
    const int mode = doc.GetEditMode();
    if (mode == edit_mode::kRotate) {
        // Cancel comes before the saved mode is restored, so that an unfinished turn is ended by
        // the mode that began it.
        Mode(mode).Cancel();
        doc.SetEditMode(m_edit.m_nSavedMode);
    } else {
        if (mode != edit_mode::kZoomWindow && mode != edit_mode::kPan)
            m_edit.m_nSavedMode = mode;
        doc.SetEditMode(edit_mode::kRotate);
        m_edit.m_bRotationCircle = false;
    }
    ModeChanged();
}

void CPavinView::OnMoveRun(int dragState)
{
    CancelMode();
    Doc().SetEditMode(edit_mode::kMoveRun);
    // Set after CancelMode, which can reset the drag state to 0 and would turn a copy into a move.
    m_edit.m_nDragState = dragState;
    ModeChanged();
}

void CPavinView::OnMeasure()
{
    CPavinDoc& doc = Doc();
    if (doc.GetEditMode() == edit_mode::kMeasure) {
        m_edit.m_nSavedMode = edit_mode::kSelect;
        doc.SetEditMode(m_edit.m_nSavedMode);
        // The distance labels are shown only through the drawing state here; unlike the label
        // toggles, nothing is written to the settings.
        CDrawingState::Get().SetLabelVisible(CLabel::kindDist, false);
    } else {
        // The saved mode is left alone here, while switching the measuring off sets it to select.
        doc.SetEditMode(edit_mode::kMeasure);
        m_edit.m_nDragState = 0;
        CDrawingState::Get().SetLabelVisible(CLabel::kindDist, true);
    }
    ModeChanged();
}
