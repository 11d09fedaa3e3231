/*
 * Lets the user set the scene's three angles by typing them or by picking a preset. The angles are
 * reduced and the first negated for the fields; Apply negates it back, turns the scene and
 * rebuilds the runs. A preset picked in the list only fills the fields, so nothing turns until
 * Apply or OK.
 */
#include "view/CViewAngleDlg.h"

#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/Messages.h"
#include "view/CPavinView.h"

namespace {

// The string-table entries whose first lines name the list's presets.
constexpr UINT kEntryStrings[] = {33016, 33017, 33018, 33019, 33006, 33007, 33008, 33009, 33010, 33011};

// The remainder keeps the sign of the angle and lies within -359..359, so one correction is
// enough: 270 gives -90, -270 gives 90, and both 180 and -180 stay as they are.
int Reduced(int angle)
{
    angle %= 360;
    if (angle < -180)
        angle += 360;
    if (angle > 180)
        angle -= 360;
    return angle;
}

std::wstring Line(const std::wstring& text, bool first)
{
    const std::size_t newline = text.find(L'\n');
    if (newline == std::wstring::npos)
        return first ? text : std::wstring();
    return first ? text.substr(0, newline) : text.substr(newline + 1);
}

} // namespace

CViewAngleDlg::CViewAngleDlg(CPavinView* view, CWnd* parent) : CDialog(IDD, parent), m_pView(view)
{
    MapControl(CBN_SELCHANGE, IDC_PRESETS, [this] { OnSelectPreset(); });
    MapCommand(IDC_APPLY, [this] { Apply(); });
}

// Presets 8 to 13 are entries 4 to 9, the inverse of PresetOfEntry; 4 to 7 have no entry.
int CViewAngleDlg::EntryOfPreset(int preset)
{
    if (preset >= 0 && preset <= 3)
        return preset;
    if (preset >= 8 && preset <= 13)
        return preset - 4;
    return -1;
}

std::array<int, 3> CViewAngleDlg::Shown(const std::array<int, 3>& angles)
{
    return {-Reduced(angles[0]), Reduced(angles[1]), Reduced(angles[2])};
}

bool CViewAngleDlg::OnInitDialog()
{
    CPavinDoc* doc = m_pView ? m_pView->GetDocument() : nullptr;
    if (!doc) {
        CDialog::OnInitDialog();
        EndDialog(0);
        return false;
    }
    const CWinApp* app = AfxGetApp();
    if (app)
        SetWindowText(Line(app->LoadResourceString(CPavinView::ID_VIEW_ANGLES), false));
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRESETS))) {
        list->ResetContent();
        for (UINT id : kEntryStrings)
            list->AddString(app ? Line(app->LoadResourceString(id), true) : std::wstring());
    }
    ShowMatchingEntry();
    // Set before the base class's OnInitDialog, which moves the members into the fields.
    m_nAngle = Shown(doc->GetScene().GetAngles());
    return CDialog::OnInitDialog();
}

void CViewAngleDlg::ShowMatchingEntry()
{
    CPavinDoc* doc = m_pView->GetDocument();
    m_pView->SetViewPreset(-1);
    // The document's index has to be read before kCustomAngles replaces it; an entry of -1 leaves
    // the list without a selection.
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRESETS)))
        list->SetCurSel(EntryOfPreset(doc->GetViewPreset()));
    doc->SetViewPreset(CPavinView::kCustomAngles);
}

void CViewAngleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const int ids[] = {IDC_ANGLE1, IDC_ANGLE2, IDC_ANGLE3};
    for (std::size_t i = 0; i < 3; ++i) {
        DDX_Text(pDX, ids[i], m_nAngle[i]);
        // Each check must directly follow its own transfer, since a refusal returns the focus to
        // the field last exchanged.
        DDV_MinMaxInt(pDX, m_nAngle[i], -180, 180);
    }
}

void CViewAngleDlg::OnSelectPreset()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRESETS));
    const int entry = list ? list->GetCurSel() : -1;
    if (entry < 0)
        return;
    m_nAngle = Shown(CPavinView::PresetAngles(PresetOfEntry(entry)));
    UpdateData(false);
}

bool CViewAngleDlg::Apply()
{
    if (!UpdateData(true))
        return false;
    CPavinDoc* doc = m_pView->GetDocument();
    // Taken before the rotation, so that undo holds the old angles.
    doc->GetUndoManager().Snapshot(UndoCode('Z', 'V'), true, true);
    doc->GetScene().SetRotation(-m_nAngle[0], m_nAngle[1], m_nAngle[2], false, false);
    doc->RebuildRuns();
    ShowMatchingEntry();
    m_pView->Invalidate();
    m_pView->UpdateWindow();
    m_pView->ZoomAll();
    return true;
}

void CViewAngleDlg::OnOK()
{
    if (Apply())
        EndDialog(IDOK);
}
