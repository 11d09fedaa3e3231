/*
 * Shows the document on screen and on paper, and keeps the scale between drawing units and device
 * pixels. On screen, the first PrepareScreen fits the stored extents to the window and records its
 * size in m_sizeLast, and OnSize then scales the extents against that size. OnDraw paints into an
 * off-screen buffer when one is wanted and copies it to the window. In a print job,
 * OnBeginPrinting resets the shared CPrintOrigin and the first PreparePrinter fills it in for the
 * remaining pages.
 */
#include "view/CPavinView.h"

#include "bom/CDxfRecorder.h"
#include "document/CDimension.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "document/EditModes.h"
#include "platform/framework/CBitmap.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CMapping.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CPrintInfo.h"
#include "platform/framework/CRgn.h"
#include "platform/framework/CStatusBar.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkIds.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "view/CChildFrame.h"
#include "view/CDrawingState.h"
#include "view/CSceneDrawing.h"
#include "view/CEditMode.h"
#include "view/CViewAngleDlg.h"
#include "view/ViewSettings.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kDistancePaneWidth = 150;
// The page's margin round the printed drawing, inside the frame, in device
// units.
constexpr int kPrintMargin = 6;
// The design view's share of the frame's height at its first layout.
constexpr int kDesignShareTenths = 7;

} // namespace

// The size is that of the client area for which the bitmap was made; PrepareBuffer compares it
// with the present one to see whether the buffer still fits.
struct CPavinView::BackBuffer {
    CDC dc;
    CBitmap bitmap;
    CSize size;
};

// One object serves all views. State 0 means that the next printed page must measure the drawing,
// 1 that the window and centre are fixed.
CPrintOrigin& CPrintOrigin::Get()
{
    static CPrintOrigin origin;
    return origin;
}

CPavinView::CPavinView()
{
    MakeModes();
    MapCommands();
    MapEditCommands();
    MapActionCommands();
}

CPavinView::~CPavinView()
{
    DropBuffer();
}

CPavinDoc* CPavinView::GetDocument() const
{
    // Until OnInitialUpdate has stored the document, the base's pointer is cast on each call; the
    // result is null for a document of another class.
    return m_pDoc ? m_pDoc : dynamic_cast<CPavinDoc*>(CView::GetDocument());
}

bool CPavinView::OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly)
{
    // The command states are asked only when the normal routing has not handled the message.
    return CView::OnCmdMsg(id, code, pUI, probeOnly) || m_commandStates.OnCmdMsg(id, code, pUI, probeOnly);
}

void CPavinView::MapCommands()
{
    MapCommand(ID_ZOOM_IN, [this] { ZoomIn(); });
    MapCommand(ID_ZOOM_OUT, [this] { ZoomOut(); });
    MapCommand(ID_ZOOM_ALL, [this] {
        // The snapshot has to come before the zoom, or it would hold the view already changed.
        if (CPavinDoc* doc = GetDocument())
            doc->GetUndoManager().Snapshot(UndoCode('Z', 'A'), false, true);
        ZoomAll();
    });
    MapCommand(ID_REBUILD, [this] {
        if (CPavinDoc* doc = GetDocument()) {
            doc->RebuildRuns();
            doc->UpdateAllViews(nullptr);
        }
    });
    MapUpdate(ID_REBUILD, [](CCmdUI* ui) { ui->Enable(true); });
    // The two ranges map to presets 0 to 7 and 8 to 13; id 33009, for example, gives 33009 - 33006
    // + 8 = 11.
    MapCommandRange(33016, 33023, [this](UINT id) { SetViewPreset(static_cast<int>(id - 33016)); });
    MapCommandRange(33006, 33011, [this](UINT id) { SetViewPreset(static_cast<int>(id - 33006) + 8); });
    MapCommand(ID_VIEW_ANGLES, [this] { OnViewAngles(); });
    MapCommand(ID_PRINT, [this] { OnPrintCommand(); });
    MapCommand(ID_FILE_PRINT, [this] { OnPrintCommand(); });
    MapCommand(ID_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    MapCommand(ID_EXPORT_PICTURE, [this] { ExportView(CRect(), 0); });
    MapCommand(ID_EXPORT_DRAWING, [this] { ExportView(CRect(), 1); });
    MapUpdate(kDistancePane, [this](CCmdUI* ui) { OnUpdateDistance(ui); });
}

CSize CPavinView::ClientSize() const
{
    CRect client;
    GetClientRect(&client);
    // At least one pixel each way, so that neither the buffer nor the screen mapping gets a size
    // of zero.
    return CSize(std::max(client.Width(), 1), std::max(client.Height(), 1));
}

void CPavinView::SetHighlightCircle(CPoint centre, int radius, bool erase)
{
    m_ptCircle = centre;
    m_nCircleRadius = std::max(radius, 0);
    Invalidate(erase);
}

// --- drawing --------------------------------------------------------------

void CPavinView::OnDraw(CDC* dc)
{
    if (!GetDocument())
        return;
    // A printer and the DXF recorder need the drawing calls themselves, not a copied bitmap, so
    // they bypass the buffer.
    const bool direct = dc->IsPrinting() || CDxfRecorder::Get().IsRecording();
    CDC* draw = direct ? dc : PrepareBuffer(dc);
    // DrawDocument sets this flag when its callback has drawn the marks beneath the labels. If the
    // callback was not reached, they are drawn below instead, so they appear once either way.
    m_bMarksDrawn = false;
    DrawDocument(draw);
    if (ShowsMarks(dc)) {
        if (!m_bMarksDrawn)
            DrawModeMarks(draw);
        DrawHighlightCircle(draw);
    }
    if (draw == dc)
        return;
    const CSize size = m_pBuffer->size;
    dc->SaveDC();
    // In MM_TEXT one logical unit is one pixel, so the buffer's pixel size can be given to BitBlt
    // as it is. The target's own mapping comes back with RestoreDC; the buffer gets its mapping
    // anew in the next PrepareBuffer.
    dc->SetMapMode(MM_TEXT);
    dc->SetViewportOrg(0, 0);
    draw->SetMapMode(MM_TEXT);
    draw->SetViewportOrg(0, 0);
    dc->BitBlt(0, 0, size.cx, size.cy, draw, 0, 0, SRCCOPY);
    dc->RestoreDC(-1);
}

CDC* CPavinView::PrepareBuffer(CDC* target)
{
    const CSize client = ClientSize();
    const bool wanted = view_settings::BackBuffer();
    // A buffer goes when the setting is switched off or the client size has changed; otherwise it
    // is used again.
    if (m_pBuffer && (!wanted || m_pBuffer->size != client))
        DropBuffer();
    if (wanted && !m_pBuffer) {
        auto buffer = std::make_unique<BackBuffer>();
        // The buffer is kept only if all three steps succeed. After a failure m_pBuffer stays null
        // and the drawing goes straight to the target.
        if (buffer->dc.CreateCompatibleDC(target) &&
            buffer->bitmap.CreateCompatibleBitmap(target, client.cx, client.cy) &&
            buffer->dc.SelectObject(&buffer->bitmap)) {
            buffer->size = client;
            m_pBuffer = std::move(buffer);
            m_pBufferDC = &m_pBuffer->dc;
            ++m_nBuffersMade;
        }
    }
    if (!m_pBuffer)
        return target;
    CDC& dc = m_pBuffer->dc;
    // Back to plain pixels first, so that the white fill covers the whole bitmap whatever mapping
    // the last drawing left.
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    dc.FillSolidRect(CRect(0, 0, client.cx, client.cy), RGB(255, 255, 255));
    // The map mode comes before the extents, because MM_TEXT ignores them, and in isotropic mode
    // the window extent has to be set before the viewport extent.
    dc.SetMapMode(target->GetMapMode());
    dc.SetWindowExt(target->GetWindowExt());
    dc.SetViewportExt(target->GetViewportExt());
    dc.SetWindowOrg(target->GetWindowOrg());
    dc.SetViewportOrg(target->GetViewportOrg());
    return &dc;
}

void CPavinView::DropBuffer()
{
    // This pointer leads into the buffer, so it is cleared before the buffer is destroyed.
    m_pBufferDC = nullptr;
    m_pBuffer.reset();
}

bool CPavinView::ShowsMarks(CDC* dc) { return !dc->IsPrinting() && !CDrawingState::Get().m_bBlackAndWhite; }

void CPavinView::DrawDocument(CDC* dc)
{
    // The marks go under the labels, so that the focus cross hides no
    // position mark or dimension text.
    CSceneDrawing(*GetDocument()).Draw(*dc, [this](CDC& target) {
        if (!ShowsMarks(&target))
            return;
        DrawModeMarks(&target);
        m_bMarksDrawn = true;
    });
}

CRect CPavinView::DocumentExtents()
{
    CRect extents;
    GetDocument()->GetExtents(extents);
    return extents;
}

bool CPavinView::OnEraseBkgnd(CDC* dc)
{
    // Without the buffer the base class erases the background as usual.
    if (!view_settings::BackBuffer())
        return CView::OnEraseBkgnd(dc);
    // The buffer covers the whole client area but for its last row and
    // column, which the copy may leave out when the size is odd.
    CRect client;
    GetClientRect(&client);
    CPen* old = dc->SelectObject(static_cast<CPen*>(dc->SelectStockObject(WHITE_PEN)));
    dc->MoveTo(0, client.bottom - 1);
    dc->LineTo(client.right - 1, client.bottom - 1);
    dc->LineTo(client.right - 1, -1);
    if (old)
        dc->SelectObject(old);
    return true;
}

// --- layout ---------------------------------------------------------------

void CPavinView::SanitizeViewState()
{
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    const CSize extent = doc->GetViewExtent();
    // Extents of zero or less cannot serve as a scale and become 8000, each direction on its own.
    doc->SetViewExtent(CSize(extent.cx <= 0 ? 8000 : extent.cx, extent.cy <= 0 ? 8000 : extent.cy));
    if (doc->GetEditMode() < 0 || doc->GetEditMode() >= edit_mode::kCount)
        doc->SetEditMode(edit_mode::kSelect);
    const std::array<int, 3> angles = doc->GetScene().GetAngles();
    if (std::any_of(angles.begin(), angles.end(), [](int a) { return a < 0 || a > 359; }))
        doc->GetScene().SetRotation(((angles[0] % 360) + 360) % 360, ((angles[1] % 360) + 360) % 360,
                                    ((angles[2] % 360) + 360) % 360, true, false);
}

void CPavinView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // From here on GetDocument returns this pointer without a cast.
    m_pDoc = dynamic_cast<CPavinDoc*>(CView::GetDocument());
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    SanitizeViewState();
    CFrameWnd* frame = GetParentFrame();
    if (CStatusBar* bar = frame ? frame->GetMessageBar() : nullptr) {
            const int pane = bar->CommandToIndex(kDistancePane);
            // A negative index means that the status bar has no distance pane.
            if (pane >= 0)
            bar->SetPaneInfo(pane, kDistancePane, 0, kDistancePaneWidth);
    }
    SetModeCursor(doc->GetEditMode());
    ShowModePrompt(doc->GetEditMode());
    // The split is set only in a child frame with exactly two rows.
    if (auto* child = dynamic_cast<CChildFrame*>(frame); child && child->m_wndSplitter.GetRowCount() == 2) {
        CSplitterWnd& splitter = child->m_wndSplitter;
        int current0 = 0, minimum0 = 0, current1 = 0, minimum1 = 0;
        splitter.GetRowInfo(0, current0, minimum0);
        splitter.GetRowInfo(1, current1, minimum1);
        // Gives the upper row seven tenths of both heights: 400 and 200 make 600, of which it gets
        // 420. The minimum heights are shared out likewise.
        splitter.SetRowInfo(0, (current0 + current1) * kDesignShareTenths / 10,
                            (minimum0 + minimum1) * kDesignShareTenths / 10);
        splitter.RecalcLayout();
        child->m_bSplitterReady = true;
    }
    // The view changed nothing yet: the document keeps its modified flag.
    Invalidate();
    SetViewPreset(-1);
}

void CPavinView::OnUpdate(CView* /*sender*/, LPARAM /*hint*/, CObject* /*hintObject*/)
{
    // The hint is ignored; each update repaints the whole view.
    Invalidate();
}

void CPavinView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    CPavinDoc* doc = GetDocument();
    // Before the first layout there is no earlier size to scale from; PrepareScreen takes care of
    // it once the window has an area.
    if (!doc || m_sizeLast.cx == 0)
        return;
    // A minimised window or a collapsed row has no scale to keep.
    if (cx <= 0 || cy <= 0)
        return;
    if (NoRunStarted()) {
        // Nothing drawn yet: the scale of an earlier size, taken while the
        // frame was still being laid out, would leave the first run tiny.
        // The window shows the same area across its narrower side instead.
        const bool modified = doc->IsModified();
        const CPoint centre = doc->GetViewCentre();
        const CSize extent = doc->GetViewExtent();
        // Extents of 12000 by 8000 give a square with a side of 8000, from 4000 below the centre
        // to 4000 above it in each direction.
        const std::int64_t side = std::min(extent.cx, extent.cy);
        m_sizeLast = CSize(cx, cy);
        // The far edge is the near edge plus the side, not the centre plus half, so an odd side
        // loses nothing to the division. The sums are made in 64 bits, as centres near the limit
        // would overflow an int.
        ZoomBetween(static_cast<std::int64_t>(centre.x) - side / 2, static_cast<std::int64_t>(centre.y) - side / 2,
                    static_cast<std::int64_t>(centre.x) - side / 2 + side,
                    static_cast<std::int64_t>(centre.y) - side / 2 + side);
        doc->SetModifiedFlag(modified);
        return;
    }
    CSize extent = doc->GetViewExtent();
    if (cx != m_sizeLast.cx)
        extent.cx = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            static_cast<std::int64_t>(cx) * extent.cx / m_sizeLast.cx, 1, std::numeric_limits<std::int32_t>::max()));
    if (cy != m_sizeLast.cy && m_sizeLast.cy != 0)
        extent.cy = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            static_cast<std::int64_t>(cy) * extent.cy / m_sizeLast.cy, 1, std::numeric_limits<std::int32_t>::max()));
    doc->SetViewExtent(extent);
    m_sizeLast = CSize(cx, cy);
}

bool CPavinView::NoRunStarted() const
{
    const CPavinDoc* doc = GetDocument();
    // A run that still has its start marker counts as not started. With no document or no runs the
    // answer is true as well.
    for (int i = 0; doc && i < doc->GetRunCount(); ++i)
        if (const CRun* run = doc->GetRun(i); run && !run->GetStartMarker())
            return false;
    return true;
}

void CPavinView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    CView::OnPrepareDC(dc, info);
    if (!GetDocument())
        return;
    if (dc->IsPrinting())
        PreparePrinter(dc);
    else
        PrepareScreen(dc);
}

void CPavinView::PrepareScreen(CDC* dc)
{
    CPavinDoc* doc = GetDocument();
    CRect client;
    GetClientRect(&client);
    // Runs once, at the first paint with a real client area, since m_sizeLast is filled here.
    // OnSize does nothing before that.
    if (m_sizeLast.cx == 0 && client.Width() > 0 && client.Height() > 0) {
        m_sizeLast = CSize(client.Width(), client.Height());
        SanitizeViewState();
        // The first layout gives the stored extents the window's shape; it
        // leaves the document's modified flag as it found it.
        const bool modified = doc->IsModified();
        const CPoint centre = doc->GetViewCentre();
        const CSize extent = doc->GetViewExtent();
        // 64-bit sums, since a far-off centre and a large extent could overflow an int.
        const std::int64_t left = static_cast<std::int64_t>(centre.x) - extent.cx / 2;
        const std::int64_t bottom = static_cast<std::int64_t>(centre.y) - extent.cy / 2;
        ZoomBetween(left, bottom, left + extent.cx, bottom + extent.cy);
        doc->SetModifiedFlag(modified);
    }
    const CSize size = ClientSize();
    const CMapping mapping = ScreenMapping();
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(mapping.GetWindowExt());
    // The negative height makes y grow upwards in the drawing, against the pixel rows. It follows
    // SetWindowExt because isotropic mode fits the viewport to the window extent.
    dc->SetViewportExt(size.cx, -size.cy);
    dc->SetViewportOrg(mapping.GetViewportOrg());
    CRgn clip;
    clip.CreateRectRgn(0, 0, size.cx, size.cy);
    // GDI takes a copy of the region, so the local one may go at the end of the function. Clip
    // regions are in device pixels, which is why the client size is used directly.
    dc->SelectClipRgn(&clip);
}

void CPavinView::PreparePrinter(CDC* dc)
{
    // The whole drawing, with the labels placed on the sheet, is fitted into
    // the page inside the frame and centred there; the first page of a job
    // fixes the mapping for the rest of it.
    const CRect page = PrintedPageArea(dc);
    CPrintOrigin& origin = CPrintOrigin::Get();
    // Later pages skip the measuring and keep the first page's window and centre.
    if (origin.state == 0) {
        const CRect area = PrintedDrawingArea();
        // At least one unit each way, because the extents are divisors further down.
        origin.window = CSize(std::max(area.Width(), 1), std::max(area.Height(), 1));
        origin.centre = area.CenterPoint();
        origin.state = 1;
    }
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowOrg(0, 0);
    dc->SetWindowExt(origin.window);
    dc->SetViewportExt(std::max(page.Width(), 1), -std::max(page.Height(), 1));
    // Read back on purpose: isotropic mode shrinks one side to keep both scales equal. A window of
    // 4000 by 4000 on a page of 2000 by 1000 pixels ends up with a viewport of 1000 by -1000, and
    // the size asked for would put the drawing off centre.
    const CSize viewport = dc->GetViewportExt();
    const CSize window = dc->GetWindowExt();
    const CPoint target = page.CenterPoint();
    // Places the drawing's centre on the page's centre. With that viewport, a centre at x = 2000
    // lies 500 pixels from the origin, so a page centre at 1000 puts the origin at 500.
    origin.origin = CPoint(
        target.x - static_cast<int>(static_cast<std::int64_t>(origin.centre.x) * viewport.cx / window.cx),
        target.y - static_cast<int>(static_cast<std::int64_t>(origin.centre.y) * viewport.cy / window.cy));
    dc->SetViewportOrg(origin.origin);
}

CRect CPavinView::PrintedPageArea(CDC* dc)
{
    const int width = std::max(dc->GetDeviceCaps(HORZRES), 1);
    const int height = std::max(dc->GetDeviceCaps(VERTRES), 1);
    const int title = PrintTitleHeight(dc);
    // The top edge starts below the title line. A page too small for title and margins is used
    // whole instead.
    CRect area(kPrintMargin, title + kPrintMargin, width - kPrintMargin, height - kPrintMargin);
    if (area.Width() <= 0 || area.Height() <= 0)
        area = CRect(0, 0, width, height);
    return area;
}

int CPavinView::PrintTitleHeight(CDC* dc)
{
    dc->SaveDC();
    // In MM_TEXT the font height comes out in device units, as the page area needs it; the
    // caller's mapping is restored afterwards.
    dc->SetMapMode(MM_TEXT);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    dc->RestoreDC(-1);
    return metrics.tmHeight + 1;
}

CRect CPavinView::PrintedDrawingArea()
{
    const CPavinDoc* doc = GetDocument();
    CRect area = DocumentExtents();
    // With y growing upwards the edges may come in reverse order, which would make the rectangle
    // count as empty.
    area.NormalizeRect();
    bool any = !area.IsRectEmpty();
    // The labels placed on the sheet (the run's information, its bill of
    // materials and section, free texts and pictures) where the screen
    // showed them; the title block keeps to the page's corner.
    for (const auto& label : doc->GetLabels()) {
        // Takes only labels with the drawn flag whose kind lies from kindBom to kindImage, both
        // included.
        if ((label->m_nFlags & CLabel::flagDrawn) == 0 || label->m_nKind < CLabel::kindBom ||
            label->m_nKind > CLabel::kindImage)
            continue;
        CRect placed = label->m_rcLogical;
        placed.NormalizeRect();
        if (placed.IsRectEmpty())
            continue;
        // The first placed label replaces an empty drawing area; later ones widen it.
        if (any)
            area.UnionRect(area, placed);
        else
            area = placed;
        any = true;
    }
    // With neither drawing nor placed labels, the area the view now shows is printed.
    if (!any) {
        const CPoint centre = doc->GetViewCentre();
        const CSize extent = doc->GetViewExtent();
        const std::int64_t left = static_cast<std::int64_t>(centre.x) - extent.cx / 2;
        const std::int64_t bottom = static_cast<std::int64_t>(centre.y) - extent.cy / 2;
        return CRect(static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(left + extent.cx),
                     static_cast<int>(bottom + extent.cy));
    }
    // A margin round the drawing, as the zoom on all leaves one.
    const double share = std::clamp(view_settings::ZoomAll(), 0.1, 1.0);
    const int growX = static_cast<int>(area.Width() * (1.0 / share - 1.0) / 2);
    const int growY = static_cast<int>(area.Height() * (1.0 / share - 1.0) / 2);
    area.InflateRect(std::max(growX, 1), std::max(growY, 1));
    return area;
}

int CPavinView::PixelsToUnits(CDC* dc, int pixels) const
{
    CSize size(pixels, pixels);
    dc->DPtoLP(&size);
    // The axes may run in opposite directions, so the sign is dropped.
    return std::abs(size.cx);
}

// --- printing -------------------------------------------------------------

void CPavinView::OnPrintCommand()
{
    CPropWindowLink::CloseIfNotPinned();
    OnFilePrint();
}

bool CPavinView::OnPreparePrinting(CPrintInfo* info)
{
    // The highlight is taken off the boxes before the selection is cleared, while the element is
    // still known. The selection is not put back after printing.
    if (CDev* selected = CDevSelection::Element()) {
        for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot)
            if (CBox* box = selected->GetBox(slot))
                box->m_bHighlight = 0;
        CDevSelection::Clear();
    }
    info->SetMaxPage(1);
    return DoPreparePrinting(info);
}

void CPavinView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    CView::OnBeginPrinting(dc, info);
    // Makes the first page of this job measure the drawing again instead of using the last job's
    // mapping.
    CPrintOrigin::Get().state = 0;
}

// --- dialog and read-out ----------------------------------------------------

void CPavinView::OnViewAngles()
{
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    LeaveRotateMode();
    doc->SetViewPreset(kCustomAngles);
    // Lets the idle work, such as updates of the command states, run once before the modal dialog
    // takes over.
    if (CWinApp* app = AfxGetApp())
        app->OnIdle(0);
    CViewAngleDlg dialog(this, this);
    dialog.DoModal();
    SetViewPreset(-1);
}

void CPavinView::OnUpdateDistance(CCmdUI* ui)
{
    ui->Enable(true);
    CPavinDoc* doc = GetDocument();
    // Leaves the pane's text as it is when there is no run to measure from.
    if (!doc || !doc->GetCurrentRun() || doc->GetCurrentRunFlags() == 0)
        return;
    int distance = -1;
    const int direction = doc->GetScene().AxisToward(doc->GetFocus(), m_edit.m_ptMouse, &distance);
    // The direction is also a bit in the mask of allowed directions. The distance shows only if
    // the run may go that way; otherwise the pane is emptied, so no old value stays.
    if (direction > 0 && (static_cast<std::uint32_t>(direction) & doc->GetAllowedDirections()) != 0)
        ui->SetText(doc->GetUnitSystem().FormatCompound(distance));
    else
        ui->SetText(std::wstring());
}
