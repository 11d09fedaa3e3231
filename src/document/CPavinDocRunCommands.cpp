// The run menu's commands of the design document: delete the current run,
// reverse it, turn its orientation, mark it.

#include "document/CPavinDoc.h"

#include "services/CLanguageUi.h"
#include "document/CBomViewLink.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CRun.h"

namespace {

constexpr unsigned kDeleteRunQuestion = 61452;
constexpr std::uint32_t kUndoDeleteRun = UndoCode('R', 'D');
// The property window's message: the object goes.
constexpr int kGoneNotice = 1026;
// The marking flag of a run.
constexpr std::uint32_t kMarkedFlag = 2;

} // namespace

void CPavinDoc::MapRunCommands()
{
    MapCommand(kDeleteRunCommand, [this] { OnDeleteRun(); });
    MapCommand(kReverseRunCommand, [this] {
        if (m_pCurrentRun)
            m_pCurrentRun->ReverseRun();
    });
    MapCommand(kOrientationForwardCommand, [this] { TurnOrientation(true); });
    MapCommand(kOrientationBackCommand, [this] { TurnOrientation(false); });
    MapCommand(kMarkRunCommand, [this] {
        if (!m_pCurrentRun)
            return;
        m_pCurrentRun->m_nFlags ^= kMarkedFlag;
        UpdateAllViews(nullptr);
    });
}

bool CPavinDoc::CanChangeCurrentRun() const
{
    return IsCurrentRunStartedAndKnown() && !m_pCurrentRun->GetCatalog().empty();
}

bool CPavinDoc::IsCurrentRunMarked() const { return m_pCurrentRun && (m_pCurrentRun->m_nFlags & kMarkedFlag) != 0; }

void CPavinDoc::OnDeleteRun()
{
    CRun* run = m_pCurrentRun;
    if (!run || FindRun(run) < 0)
        return;
    std::wstring question = AfxLoadString(kDeleteRunQuestion);
    const std::wstring* name = run->GetProp(L"Name");
    CLanguageUi::FormatMessageS(question, name ? *name : std::wstring());
    if (theLanguageUi.MessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    m_undo.Snapshot(kUndoDeleteRun, false, true);
    run->NotifyPropWindow(kGoneNotice);
    std::unique_ptr<CRun> taken = RemoveRun(run);
    SetCurrentRun(GetRunCount() > 0 ? GetRun(0) : nullptr);
    CBomViewLink* bom = GetBomView();
    if (bom)
        if (const int tab = bom->FindGrid(taken.get()); tab >= 0)
            bom->RemoveGrid(tab);
    taken.reset();
    if (bom)
        bom->UpdateTotals(false, false);
    UpdateAllViews(nullptr);
    SetModifiedFlag(true);
}

int CPavinDoc::NextOrientation(int orientation, bool forward)
{
    switch (orientation) {
    case 16:
        return forward ? 32 : 128;
    case 32:
        return forward ? 64 : 16;
    case 64:
        return forward ? 128 : 32;
    case 128:
        return forward ? 16 : 64;
    default:
        return 0;
    }
}

void CPavinDoc::TurnOrientation(bool forward)
{
    if (!m_pCurrentRun)
        return;
    const int next = NextOrientation(m_pCurrentRun->m_nOrientation, forward);
    if (next == 0)
        return;
    m_pCurrentRun->SetOrientation(next);
    m_pCurrentRun->ApplyHousingSize(nullptr, 0);
    UpdateAllViews(nullptr);
}
