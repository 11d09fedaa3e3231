/*
 * Drives the lighting wizard's single dialog: it wires the controls, moves from page to page and
 * leaves the results for the form when the wizard finishes. OnInitDialog prepares texts, fonts,
 * colours and the optional guide, and SetPage then opens page 1. Next and Finish both arrive in
 * OnOK, which stays on the page when ExchangePage refuses its values. One control serves several
 * pages, so handlers ask m_nPage what a notification means, and m_bUpdating marks texts written by
 * the program. Whether the guide exists decides LastPage, and with it the page that ends the
 * wizard.
 */
#include "pricing/reference/CLightingCalcDlg.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CStatic.h"
#include "platform/framework/ControlNotify.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/core/Messages.h"
#include "pricing/reference/LightingText.h"

#include <algorithm>

namespace {

constexpr UINT kCaptionFamily = 32060;
constexpr UINT kCaptionCalc = 32320;
constexpr UINT kPreviousText = 31016;
constexpr UINT kNextText = 31017;
constexpr UINT kFinishText = 32358;
constexpr UINT kCancelText = 31044;
constexpr UINT kExportText = 8044;
constexpr UINT kAskCancel = 32360;

// The form may leave a brush null, so the fallback colour serves then, and also when the brush
// cannot describe itself.
COLORREF BrushColour(const CBrush* brush, COLORREF fallback)
{
    LOGBRUSH description{};
    return brush && brush->GetLogBrush(&description) ? description.lbColor : fallback;
}

// The heading's face: bold, 12 points unless the control has a font.
LOGFONT HeadingFont(const CWnd* control)
{
    LOGFONT font{};
    const CFont* own = control ? control->GetFont() : nullptr;
    if (!own || !own->GetLogFont(&font)) {
        // CreatePointFont counts in tenths of a point, so 120 asks for 12 points. The temporary
        // font only supplies the description and may go at the end of the block.
        CFont standard;
        standard.CreatePointFont(120, L"MS Sans Serif");
        standard.GetLogFont(&font);
    }
    font.lfWeight = FW_BOLD;
    return font;
}

} // namespace

CLightingCalcDlg::CLightingCalcDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(IDC_NEXT, [this] { OnOK(); });
    MapCommand(IDC_FINISH, [this] { OnOK(); });
    MapCommand(IDC_PREVIOUS, [this] { OnPrevious(); });
    MapCommand(IDC_EXPORT, [this] { ExportSheet(); });
    MapCommand(IDC_IN_THE_WIDTH, [this] { OnInTheWidth(); });
    // The first list holds ceiling presets on page 1, luminaires on page 2 and activities on page
    // 3. On page 4 it is disabled and a selection does nothing.
    MapControl(CBN_SELCHANGE, IDC_LIST1, [this] {
        if (m_nPage == 1)
            ApplyPreset(1);
        else if (m_nPage == 2)
            SelectLuminaire(true);
        else if (m_nPage == 3)
            ApplyPreset(5);
    });
    MapControl(CBN_SELCHANGE, IDC_LIST2, [this] { ApplyPreset(2); });
    MapControl(CBN_SELCHANGE, IDC_LIST3, [this] { ApplyPreset(3); });
    MapControl(CBN_SELCHANGE, IDC_LIST4, [this] { ApplyPreset(4); });
    MapControl(CBN_EDITCHANGE, IDC_CEILING, [this] { OnFieldEdited(1); });
    MapControl(CBN_EDITCHANGE, IDC_WALL, [this] { OnFieldEdited(2); });
    MapControl(CBN_EDITCHANGE, IDC_FLOOR, [this] { OnFieldEdited(3); });
    MapControl(EN_CHANGE, IDC_MAINTENANCE, [this] { OnFieldEdited(4); });
    MapControl(EN_CHANGE, IDC_WIDTH, [this] { OnFieldEdited(5); });
    // On the result page a choice from the runs or luminaires-per-run list
    // goes into the field first.
    for (int id : {IDC_WALL, IDC_FLOOR}) {
        MapControl(CBN_SELCHANGE, static_cast<UINT>(id), [this, id] {
            auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id));
            if (m_nPage != 4 || !list || list->GetCurSel() < 0)
                return;
            // CBN_SELCHANGE comes before the combo box updates its own text, so the chosen entry
            // is written into the field before Compute runs. The flag makes OnFieldEdited ignore
            // that write; otherwise its page 4 branch would call WriteResults in the middle of the
            // change.
            m_bUpdating = true;
            list->SetWindowText(list->GetLBText(list->GetCurSel()));
            m_bUpdating = false;
            Compute(0);
        });
    }
}

CLightingCalcDlg::~CLightingCalcDlg() = default;

bool CLightingCalcDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SubclassDlgItem(IDC_PICTURE, &m_picture);
    SetWindowText(AfxLoadString(kCaptionFamily) + L" - " + AfxLoadString(kCaptionCalc));
    SetDlgItemText(IDC_PREVIOUS, L" << " + AfxLoadString(kPreviousText));
    SetDlgItemText(IDC_NEXT, AfxLoadString(kNextText) + L" >> ");
    SetDlgItemText(IDC_FINISH, AfxLoadString(kFinishText));
    SetDlgItemText(IDCANCEL, AfxLoadString(kCancelText));
    SetDlgItemText(IDC_EXPORT, AfxLoadString(kExportText));
    // The bold font is worked out from the heading's present font before ApplyLanguageFont runs,
    // and assigned after it, so that it is the last font the heading receives. m_headingFont is a
    // member because a control does not own its font and needs it for as long as it lives.
    LOGFONT bold{};
    if (theLanguageUi.m_bActive && theLanguageUi.m_bHasBoldFont)
        bold = CLanguageUi::MakeLogFont(theLanguageUi.m_fontBold);
    else
        bold = HeadingFont(GetDlgItem(IDC_HEADING));
    ApplyLanguageFont(this, &m_strCaption);
    if (CWnd* heading = GetDlgItem(IDC_HEADING); heading && m_headingFont.CreateFontIndirect(&bold))
        heading->SetFont(&m_headingFont);
    // A folder set by the form before opening is kept; only an empty one takes the application's.
    if (m_strDbfDir.empty())
        if (CQuillmarApp* app = CQuillmarApp::Get())
            m_strDbfDir = app->m_strDbfDir;
    ApplyColours();
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app || app->GetSettingInt(L"Ref", L"GDEGDC", 1) != 0)
        CreateGuide();
    SetPage(0);
    return true;
}

// Builds the guide as a hidden child that fills the client area, ready for SetPage(5) to show. It
// must run after the button texts are set, since the guide's cancel button takes the text of
// Previous. If creation fails the pointer is reset, and the wizard simply ends at page 4.
void CLightingCalcDlg::CreateGuide()
{
    m_pGuide = std::make_unique<CLightingGuideDlg>(this);
    m_pGuide->m_pBrHeading = m_pBrHeading;
    m_pGuide->m_pBrStatic = m_pBrLighting;
    m_pGuide->m_pBrOther = m_pBrOther;
    if (!m_pGuide->CreateEmbedded(this)) {
        m_pGuide.reset();
        return;
    }
    CRect client;
    GetClientRect(&client);
    m_pGuide->MoveWindow(client);
    // Moves a control of the guide over its counterpart in the wizard. The guide's client area
    // starts at the wizard's own origin, so the wizard's client coordinates can be used in the
    // guide unchanged.
    auto placeLike = [this](int ours, int theirs) {
        CWnd* source = GetDlgItem(ours);
        CWnd* target = m_pGuide->GetDlgItem(theirs);
        if (!source || !target)
            return;
        CRect rect;
        source->GetWindowRect(&rect);
        ScreenToClient(&rect);
        target->MoveWindow(rect);
    };
    placeLike(IDC_HEADING, CLightingGuideDlg::IDC_HEADING);
    placeLike(IDCANCEL, IDCANCEL);
    m_pGuide->SetDlgItemText(IDCANCEL, GetDlgItemText(IDC_PREVIOUS));
    if (CWnd* cancel = m_pGuide->GetDlgItem(IDCANCEL))
        cancel->ShowWindow(SW_SHOW);
    m_pGuide->ShowWindow(SW_HIDE);
}

void CLightingCalcDlg::ApplyColours()
{
    const COLORREF background = BrushColour(m_pBrBackground, RGB(223, 240, 224));
    const COLORREF heading = BrushColour(m_pBrHeading, RGB(135, 228, 191));
    SetControlColours(kDefaultColour, background);
    for (int id : {IDC_HEADING, IDC_GROUP1, IDC_GROUP2, IDC_GROUP3})
        if (CWnd* item = GetDlgItem(id))
            item->SetControlColours(kDefaultColour, heading);
    std::vector<int> statics(kLabels.begin(), kLabels.end());
    statics.insert(statics.end(), {IDC_COLUMN1, IDC_COLUMN2, IDC_DESCRIPTION, IDC_TUBE, IDC_TUBE_LABEL, IDC_POWER,
                                   IDC_POWER_LABEL, IDC_BALLAST, IDC_BALLAST_LABEL, IDC_IN_THE_WIDTH});
    for (int id : statics)
        if (CWnd* item = GetDlgItem(id))
            item->SetControlColours(kDefaultColour, background);
}

void CLightingCalcDlg::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CLightingCalcDlg::EnableItem(int id, bool enable)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(enable);
}

void CLightingCalcDlg::SetHeaderPicture(int page)
{
    UINT bitmap = IDB_ROOM;
    // From page 3 on, the picture depends on the suspension accepted on page 2: 0 shows the
    // ceiling mounting, anything above it the suspended one.
    if (page == 2)
        bitmap = IDB_LUMINAIRE;
    else if (page == 3 || page == 4)
        bitmap = m_room.m_nSuspension > 0 ? IDB_SUSPENDED : IDB_CEILING;
    if (auto* picture = dynamic_cast<CStatic*>(GetDlgItem(IDC_HEADER_PICTURE)))
        picture->SetBitmap(bitmap);
}

// Shows a page; 0 is the opening call. The opening skips ExchangePage, whose page 1 filling would
// write the still zero dimensions into the fields. The defaults for the working plane and the
// maintenance factor are put in as text, and the plane reaches m_room only when page 1 is
// validated. Other calls are ignored for the current page or one outside 1 to LastPage.
void CLightingCalcDlg::SetPage(int page)
{
    if (page == 0) {
        SetHeaderPicture(1);
        PlaceControls(1);
        m_bUpdating = true;
        SetDlgItemText(IDC_PLANE, L"0" + std::wstring(1, m_chDecimal) + L"80");
        SetDlgItemText(IDC_MAINTENANCE, L"0" + std::wstring(1, m_chDecimal) + L"8");
        m_bUpdating = false;
        FillPresetLists(0);
        m_room.m_nSuspension = 0;
        m_nLuminaire = -1;
        m_nIlluminance = 0;
        m_nActivity = -1;
        m_nPage = 1;
        ShowButtons(1);
        return;
    }
    if (page == m_nPage || page < 1 || page > LastPage())
        return;
    const int left = m_nPage;
    HidePageControls();
    if (m_pGuide) {
        m_pGuide->ShowWindow(page == 5 ? SW_SHOW : SW_HIDE);
        for (int id : {IDC_HEADER_PICTURE, IDC_PICTURE, IDC_PREVIOUS, static_cast<int>(IDCANCEL)})
            ShowItem(id, page != 5);
    }
    // Set before the fill and the placement, because notifications raised by them are judged by
    // the page number.
    m_nPage = page;
    if (page == 5) {
        ShowItem(IDC_NEXT, false);
        ShowItem(IDC_FINISH, false);
        return;
    }
    // Page 4 has no fill of its own: its figures come from the Compute that the validation of page
    // 3 runs, and the shared illuminance field still holds its text.
    if (page <= 3)
        ExchangePage(page, m_bMessages);
    PlaceControls(page);
    SetHeaderPicture(page);
    if (page == 3 || page == 4) {
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_WIDTH))) {
            edit->SetFocus();
            edit->SetSel(0, -1);
        }
    }
    // Next and Finish can change only around page 4 and after page 5 hid them. Between pages 1 to
    // 3 just the state of Previous differs.
    if (left == 4 || page == 4 || left == 5)
        ShowButtons(page);
    EnableItem(IDC_PREVIOUS, page >= 2);
    SetDefID(page == 4 ? IDC_FINISH : IDC_NEXT);
    if (page == 4)
        if (auto* layout = dynamic_cast<CStatic*>(GetDlgItem(IDC_LAYOUT)))
            layout->SetBitmap(IsDlgButtonChecked(IDC_IN_THE_WIDTH) == BST_CHECKED ? IDB_RUNS_ACROSS : IDB_RUNS_ALONG);
    if (CWnd* frame = GetDlgItem(IDC_PICTURE))
        frame->Invalidate();
}

void CLightingCalcDlg::ShowButtons(int page)
{
    ShowItem(IDC_NEXT, page < LastPage());
    ShowItem(IDC_FINISH, page == LastPage());
    EnableItem(IDC_PREVIOUS, page >= 2);
}

void CLightingCalcDlg::OnOK()
{
    // Pages 4 and 5 have no checks in mode 0 and are accepted as they stand.
    if (ExchangePage(0, true) == 0)
        return;
    if (m_nPage <= 3) {
        SetPage(m_nPage + 1);
    } else if (m_nPage == 4 && m_pGuide) {
        SetPage(5);
    } else {
        // Enter on the guide's page chooses the range of its focused button.
        if (m_nPage == 5 && m_pGuide && m_pGuide->m_nChoice < 0)
            if (const CWnd* focus = GetFocus())
                m_pGuide->m_nChoice = CLightingGuideDlg::ChoiceOf(focus->GetWindowText());
        Finish();
    }
}

void CLightingCalcDlg::OnPrevious()
{
    if (m_nPage < 2)
        return;
    // The answer is ignored on purpose of going back: with messages off, an unreadable field keeps
    // its last accepted value, so a half-filled page does not hold the user.
    ExchangePage(0, false);
    SetPage(m_nPage - 1);
}

void CLightingCalcDlg::OnCancel()
{
    // On the guide's page cancelling means one step back to the result, without the question and
    // without closing the wizard.
    if (m_nPage == 5) {
        OnPrevious();
        return;
    }
    if (theLanguageUi.MessageBoxId(kAskCancel, MB_ICONWARNING | MB_YESNO) == IDYES)
        EndDialog(IDCANCEL);
}

void CLightingCalcDlg::Finish()
{
    // Only choice 2 gives range 2; no guide, or no choice made, gives range 1. The run length is
    // measured along the width when the runs are laid across it, otherwise along the length.
    m_nRange = m_pGuide && m_pGuide->m_nChoice == 2 ? 2 : 1;
    const int dimension = m_room.m_bInTheWidth ? m_room.m_nWidth : m_room.m_nLength;
    m_nRunLength = LightingRunLength(dimension, m_nLightSpacing);
    m_nTapOffCode = LightingTapOffCode(LoadTapOffRules(m_luminaire.m_strReference), m_luminaire.m_strReference);
    EndDialog(IDOK);
}

std::wstring CLightingCalcDlg::FieldText(int control) const
{
    return GetDlgItemText(control);
}
