/*
 * Hosts the design view and the bill-of-materials view in one splitter and lets them work as one
 * window. OnCreateClient builds the two rows, and the command methods then bridge the gap between
 * them: OnCommand activates the design view for its own commands, while OnCmdMsg offers what the
 * normal route left unhandled to the export and article handlers or to the design view's command
 * states. OnSize saves the split before the base class lays out the frame and restores it
 * afterwards. The code relies on the document's view 0 being the design view and view 1 the bill.
 */
#include "view/CChildFrame.h"

#include "bom/CBOMView.h"
#include "document/CDesignViewLink.h"
#include "document/CPavinDoc.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CCreateContext.h"
#include "platform/core/FrameworkIds.h"
#include "runs/CRun.h"
#include "view/CPavinView.h"
#include "view/OptionsSheet.h"

#include <algorithm>
#include <iterator>

namespace {

// The rows' first sizes: the design view's first layout gives it 70 % of
// the height.
const CSize kDesignRowSize(640, 100);
const CSize kBomRowSize(0, 0);

// The design view's commands that reach it from the bill-of-materials view.
constexpr UINT kRoutedSingles[] = {32776, 32777, 32779, 32780, 32781, 32782, 32783, 32784, 32785, 32786,
                                   32789, 32790, 32791, 32792, 32844, 32858, 32861, 32953, 32992, 33004,
                                   33028, 33030, 33061, 33063};
// Both ends belong to a range, so 32994 and 33001 are themselves routed.
constexpr struct {
    UINT first;
    UINT last;
} kRoutedRanges[] = {{32994, 33001}, {33006, 33011}, {33016, 33025}};

// Below this height (the rows' together) a frame has no room for both rows:
// the rows' sizes then tell nothing of the share the user wants.
constexpr int kRoomForBothRows = 80;

// A row's share of a sum (0 when the sum is 0).
double Share(int part, int sum)
{
    return sum == 0 ? 0.0 : static_cast<double>(part) / sum;
}

} // namespace

// The two command handlers get a function instead of a document, because the frame has no document
// yet while it is being constructed. Each call looks up the active one and yields null if it is of
// another class.
CChildFrame::CChildFrame()
    : m_exports([this] { return dynamic_cast<CPavinDoc*>(GetActiveDocument()); }),
      m_articles([this] { return dynamic_cast<CPavinDoc*>(GetActiveDocument()); })
{
    MapCommand(ID_OPTIONS, [this] { OnOptions(); });
    // The empty handler takes the command without opening anything, and the update handler keeps
    // its item disabled.
    MapCommand(ID_WINDOW_NEW, [] {});
    MapUpdate(ID_WINDOW_NEW, [](CCmdUI* ui) { ui->Enable(false); });
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::SetPrompt(UINT promptId)
{
    m_nPromptId = promptId;
    SetMessageText(promptId);
}

CViewFactory CChildFrame::BomViewClass() const
{
    return CreateObjectOf<CBOMView>();
}

bool CChildFrame::OnCreateClient(CCreateContext* context)
{
    // Without a view class there is nothing to put in the upper row, so the base class decides on
    // the client area.
    if (!context || !context->m_newViewClass)
        return CMDIChildWnd::OnCreateClient(context);
    if (!m_wndSplitter.CreateStatic(this, 2, 1))
        return false;
    // The design view comes first, in keeping with its place as the document's view 0. If either
    // view fails, the failure is passed on and the frame gets no active view here.
    if (!m_wndSplitter.CreateView(0, 0, context->m_newViewClass, kDesignRowSize, context) ||
        !m_wndSplitter.CreateView(1, 0, BomViewClass(), kBomRowSize, context))
        return false;
    if (auto* design = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 0)))
        SetActiveView(design, false);
    return true;
}

bool CChildFrame::IsDesignViewCommand(UINT id)
{
    if (std::find(std::begin(kRoutedSingles), std::end(kRoutedSingles), id) != std::end(kRoutedSingles))
        return true;
    return std::any_of(std::begin(kRoutedRanges), std::end(kRoutedRanges),
                       [id](const auto& range) { return id >= range.first && id <= range.last; });
}

bool CChildFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    CDocument* doc = GetActiveDocument();
    // The switch must come before the base call, which routes the command through the active view.
    // For example, 32783 chosen while the bill is active first makes the design view active and
    // then reaches it.
    if (doc && doc->GetViewCount() >= 2 && GetActiveView() == doc->GetView(1) && IsDesignViewCommand(id))
        SetActiveView(doc->GetView(0), true);
    return CMDIChildWnd::OnCommand(wParam, lParam);
}

bool CChildFrame::OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly)
{
    if (CMDIChildWnd::OnCmdMsg(id, code, pUI, probeOnly))
        return true;
    // The exports are asked first, and the article commands only see what the exports did not
    // take.
    if (code == CN_COMMAND)
        return m_exports.OnCmdMsg(id, code, pUI, probeOnly) || m_articles.OnCmdMsg(id, code, pUI, probeOnly);
    if (code != CN_UPDATE_COMMAND_UI)
        return false;
    // The bill-of-materials view's route reaches the document but not the
    // design view: the document's command states come from there.
    CDocument* doc = GetActiveDocument();
    CView* active = GetActiveView();
    auto* design = doc && doc->GetViewCount() > 0 ? dynamic_cast<CPavinView*>(doc->GetView(0)) : nullptr;
    // With the design view itself active its own route has already been tried, so it is not asked
    // a second time.
    return design && active && active != design && design->CommandStates().OnCmdMsg(id, code, pUI, probeOnly);
}

void CChildFrame::OnSize(UINT type, int cx, int cy)
{
    // Until the first layout has set the split the row heights mean nothing, and storing a share
    // from them would lose the initial 0.7.
    if (!m_bSplitterReady || m_wndSplitter.GetRowCount() != 2) {
        CMDIChildWnd::OnSize(type, cx, cy);
        return;
    }
    // The heights are read before the base call, because its layout changes them and the user's
    // split would be lost.
    int current0 = 0, minimum0 = 0, current1 = 0, minimum1 = 0;
    m_wndSplitter.GetRowInfo(0, current0, minimum0);
    m_wndSplitter.GetRowInfo(1, current1, minimum1);
    // Rows of 225 and 75 give a share of 0.75, and a new total of 400 then gives the design view
    // 300. Below a total of 80 the last good share is kept and used.
    if (current0 + current1 >= kRoomForBothRows)
        m_dDesignShare = Share(current0, current0 + current1);
    const double currentShare = m_dDesignShare;
    const double minimumShare = Share(minimum0, minimum0 + minimum1);
    CMDIChildWnd::OnSize(type, cx, cy);
    m_wndSplitter.GetRowInfo(0, current0, minimum0);
    m_wndSplitter.GetRowInfo(1, current1, minimum1);
    // A collapsed frame has no height to share: the split stays for later.
    if (current0 + current1 <= 0)
        return;
    m_wndSplitter.SetRowInfo(0, static_cast<int>((current0 + current1) * currentShare),
                             static_cast<int>((minimum0 + minimum1) * minimumShare));
    m_wndSplitter.RecalcLayout();
}

void CChildFrame::OnMDIActivate(bool activate, CWnd* activateWnd, CWnd* deactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(activate, activateWnd, deactivateWnd);
    if (!activate)
        return;
    if (auto* doc = dynamic_cast<CPavinDoc*>(GetActiveDocument())) {
        if (CRun* run = doc->GetCurrentRun())
            run->NotifyPropWindow(doc->GetCurrentRunFlags() != 0 ? 1025 : 1026);
        if (auto* design = doc->GetViewCount() > 0 ? dynamic_cast<CPavinView*>(doc->GetView(0)) : nullptr) {
            // Drag state and saved mode are reset so that neither carries over from before the
            // frame was left. The edit mode itself is kept, and its cursor and prompt are shown
            // again.
            design->m_edit.m_nDragState = 0;
            design->m_edit.m_nSavedMode = edit_mode::kSelect;
            design->SetModeCursor(doc->GetEditMode());
            design->ShowModePrompt(doc->GetEditMode());
        }
    }
    // An id of 0 means that no prompt is kept, so the idle message takes its place.
    SetMessageText(m_nPromptId != 0 ? m_nPromptId : AFX_IDS_IDLEMESSAGE);
}

void CChildFrame::OnOptions()
{
    ShowOptionsSheet(this, 2);
}
