// The line page of the reference form, header stage: starting and
// cancelling a line edit, accepting, locking and unlocking the header (its
// lists and fields are CRefLineHeader's), the variant choice panel and the
// comparison offer.

#include "pricing/reference/CRefDlg.h"

#include "services/CLanguageUi.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/ControlNotify.h"
#include "platform/core/FrameworkText.h"
#include "pricing/reference/CComparisonDlg.h"
#include "pricing/reference/RefComparisonInputs.h"
#include "pricing/reference/RefHeaderLists.h"
#include "pricing/reference/RefTapOffRules.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/CDataExchange.h"

namespace {

// Whether a control of the form is shown itself (whatever its parents).
bool IsShown(const CWnd* item)
{
    // A null item or one without a peer counts as not shown, so the result of GetDlgItem can be
    // passed in directly.
    return item && item->GetPeer() && item->GetPeer()->IsVisible();
}

constexpr std::array<int, 20> kElementButtons = {1201, 1205, 1206, 1225, 1226, 1227, 1228, 1229, 1231, 1232,
                                                 1371, 1200, 1202, 1204, 1266, 1267, 1268, 1269, 1476, 1477};

} // namespace

void CRefDlg::MapLinePage()
{
    MapCommand(IDC_NEXT, [this] { OnHeaderOK(); });
    MapCommand(IDC_PREVIOUS, [this] { BeginLineEdit(0, 0); });
    MapCommand(IDC_PREVIOUS2, [this] {
        // The same button steps back from two places. While IDC_NEXT2 is shown the element stage
        // is open, and the header is unlocked; otherwise the results are up, and the element stage
        // comes back.
        if (IsShown(GetDlgItem(IDC_NEXT2)))
            LockHeader(false, false);
        else
            ValidateElements(false);
    });
    MapCommand(IDC_NEXT2, [this] { ValidateElements(true); });
    MapCommand(IDC_COUNT_PLUS, [this] { ChangeLineCount(1); });
    MapCommand(IDC_COUNT_MINUS, [this] { ChangeLineCount(-1); });
    MapControl(CBN_SELCHANGE, IDC_RATING, [this] {
        if (CurLine().m_nKind == kRefKindJNA)
            m_header.FillArrangements(true);
    });
    MapControl(CBN_SELCHANGE, IDC_CONDUCTORS, [this] { m_header.OnConductorsChange(); });
    MapControl(CBN_SELCHANGE, IDC_VARIANT, [this] { m_header.OnVariantListChange(); });
    MapControl(CBN_SELCHANGE, IDC_ARRANGEMENT, [this] { m_header.OnArrangementChange(); });
    MapControl(EN_CHANGE, IDC_LENGTH, [this] { m_header.OnLengthChange(); });
    MapControl(EN_CHANGE, IDC_NUMBER, [this] { m_header.UpdateOK(); });
    for (int id : kElementButtons) {
        if (id == 1371)
            MapCommand(static_cast<UINT>(id), [this] { EditLineDetails(0); });
        else if (id == 1228)
            MapCommand(static_cast<UINT>(id), [this] {
                // For JDP this button edits line details instead of an element group; 1267 below
                // makes the same distinction.
                if (CurLine().m_nKind == kRefKindJDP)
                    EditLineDetails(1);
                else
                    EditElementGroup(4);
            });
        else if (id == 1267)
            MapCommand(static_cast<UINT>(id), [this] {
                if (CurLine().m_nKind == kRefKindJDP)
                    EditLineDetails(3);
                else
                    EditElementGroup(24);
            });
        else if (id == IDC_AUTO1 || id == IDC_AUTO2)
            MapCommand(static_cast<UINT>(id), [this, id] {
                const bool checked = IsDlgButtonChecked(id) == BST_CHECKED;
                // The box's state is passed on inverted. Both boxes are then set from the model's
                // flags, not from the click, so they show what the distribution left behind, and
                // the slot total is refreshed after it.
                m_model.DistributeTapOffs(id == IDC_AUTO1 ? 1 : 2, !checked, true);
                CheckDlgButton(IDC_AUTO1, m_model.m_bAutoButton1 ? BST_CHECKED : BST_UNCHECKED);
                CheckDlgButton(IDC_AUTO2, m_model.m_bAutoButton2 ? BST_CHECKED : BST_UNCHECKED);
                ShowSlotTotal();
            });
        else {
            // Maps each button to its element group. The category buttons run from 20 to 26 in
            // category order, so category 4, button 1266, opens group 23; 1267 would be 24 and is
            // mapped above because of its JDP case.
            static constexpr std::array<std::pair<int, int>, 14> kModes = {
                {{1201, 0}, {1225, 1}, {1226, 2}, {1205, 3}, {1229, 5}, {1231, 6}, {1227, 7}, {1206, 8},
                 {1232, 9}, {1200, 20}, {1202, 21}, {1204, 22}, {1266, 23}, {1268, 25}}};
            int mode = id == 1269 ? 26 : -1;
            for (const auto& [button, m] : kModes)
                if (button == id)
                    mode = m;
            // The mode is captured by value, as the handler runs long after this loop has ended.
            MapCommand(static_cast<UINT>(id), [this, mode] { EditElementGroup(mode); });
        }
    }
}

void CRefDlg::EnableItem(int id, bool enable)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(enable);
}

// --- starting and cancelling ---------------------------------------------------------------

bool CRefDlg::BeginLineEdit(int open, int variant)
{
    // Opening mode 0 cancels the edit in progress. It returns false when the user declines the
    // question, and the page is then left as it was.
    if (open == 0) {
        if (theLanguageUi.MessageBox(AfxLoadString(IDS_CANCEL_EDIT), MB_OKCANCEL) != IDOK)
            return false;
        ShowLinePage(0);
        ShowHeaderControls(false);
        for (int id : {IDC_PREVIOUS, IDC_NEXT, IDC_PREVIOUS2, IDC_NEXT2, IDC_COUNT_PLUS, IDC_COUNT_MINUS})
            ShowItem(id, false);
        m_resultsTable.WantCountButtons(false);
        CurLine().SetSectionTotal(0, nullptr, nullptr, 0);
        m_model.SetPanelState(CRefFormModel::kPanelNone);
        TreeAction(0);
        SelectTab(-1);
        return true;
    }
    // A node below LineCount() is a saved line, which is copied; one from kNodeNewLine up stands
    // for a family and kind and starts an empty line. A negative node or one between the two
    // ranges is refused.
    const int node = GetSelectedNode();
    if (node < 0 || (node >= m_model.LineCount() && node < CRefFormModel::kNodeNewLine))
        return false;
    // The edit works on the position just past the saved lines: with 4 saved lines, 0 to 3, it is
    // 4. A saved line is therefore untouched until SaveLine writes the result back. The index has
    // to be set before CurLine() is called below.
    m_model.m_nCurLine = m_model.LineCount();
    m_header.SetSectionsDone(false);
    m_bResultsShown = false;
    m_resultsTable.WantCountButtons(false);
    CRefLine& line = CurLine();
    const bool copy = node < CRefFormModel::kNodeNewLine;
    if (copy) {
        line.Assign(&m_model.Line(node));
        m_header.SetSectionsDone(line.m_nKind == kRefKindJDP);
    } else {
        line.Assign(nullptr);
        CRefFormModel::SplitNode(node, line.m_nFamily, line.m_nKind);
        if (line.m_nKind == kRefKindJDP) {
            const auto& f = m_model.m_config.Options(kRefKindJDP);
            if (variant == 0) {
                // Options 45, 46 and 47 stand for variants 1, 10 and 11. With two or more on, the
                // edit stops here with the choice panel open and still reports true; the panel
                // calls this method again with the chosen variant. With only option 46 on, variant
                // 10 is taken without asking.
                const int offered = (f[45] != 0) + (f[46] != 0) + (f[47] != 0);
                if (offered >= 2) {
                    ShowVariantPanel(true);
                    return true;
                }
                variant = f[45] != 0 ? 1 : f[46] != 0 ? 10 : f[47] != 0 ? 11 : 0;
            }
            line.m_nVariant = variant;
            ShowItem(IDC_RESULTS, true);
        }
    }
    // Kept so that LockHeader can tell CommitHeader which rating the line had before the header
    // was edited.
    m_nRatingBefore = line.m_nRating;
    if (!m_header.Show(0)) {
        SelectTab(-1);
        theLanguageUi.MessageBox(AfxLoadString(IDS_CANNOT_EDIT), MB_OK);
        return false;
    }
    ShowHelpPopup(4);
    m_model.DeriveSelections(!copy);
    if (!copy)
        m_model.StartNewLine();
    m_model.SetPanelState(CRefFormModel::kPanelLinePage);
    ShowHeaderControls(true);
    m_header.Show(2);
    // A copied line already has a filled header, so it goes straight on to the element stage. It
    // is locked without a commit, which keeps CommitHeader from running on values the user has not
    // changed.
    if (copy) {
        LockHeader(true, false);
        return true;
    }
    ShowItem(IDC_PREVIOUS, true);
    ShowItem(IDC_NEXT, true);
    m_header.UpdateOK();
    return true;
}

// Opens the JDP variant choice over the results area, or closes it and returns the form to no
// selection. Opening hides IDC_RESULTS; BeginLineEdit shows it again once a variant is known.
void CRefDlg::ShowVariantPanel(bool show)
{
    if (!show) {
        if (m_variantPanel.HasWindow())
            m_variantPanel.DestroyWindow();
        m_header.Show(-1);
        m_model.SetPanelState(CRefFormModel::kPanelNone);
        TreeAction(0);
        SelectTab(-1);
        ShowItem(IDC_RESULTS, true);
        return;
    }
    ShowItem(IDC_RESULTS, false);
    m_header.Show(2);
    const auto& f = m_model.m_config.Options(kRefKindJDP);
    m_variantPanel.m_offered = {f[45], f[46], f[47]};
    // The nonzero variant makes BeginLineEdit skip its count of the offered variants, which would
    // otherwise open this panel again.
    m_variantPanel.m_onChoose = [this](int chosen) {
        m_variantPanel.DestroyWindow();
        BeginLineEdit(1, chosen);
    };
    m_variantPanel.m_onBack = [this] { ShowVariantPanel(false); };
    if (m_variantPanel.HasWindow())
        m_variantPanel.DestroyWindow();
    // Both rectangles stay in screen coordinates while the button offsets are taken. The
    // differences hold inside the panel too: with the area at 200 and the button at 640, the
    // offset is 440.
    CRect area;
    CRect button;
    if (CWnd* results = GetDlgItem(IDC_RESULTS))
        results->GetWindowRect(&area);
    if (CWnd* next = GetDlgItem(IDC_NEXT)) {
        next->GetWindowRect(&button);
        area.bottom = button.bottom + 1;
        m_variantPanel.m_nChooseX = button.left - area.left;
    }
    if (CWnd* previous = GetDlgItem(IDC_PREVIOUS)) {
        previous->GetWindowRect(&button);
        m_variantPanel.m_backAt = CPoint(button.left - area.left, button.top - area.top);
    }
    if (m_variantPanel.Create(CRefVariantPanel::IDD, this)) {
        // Converted only now, since MoveWindow takes a child's position in client coordinates of
        // its parent and the offsets above needed screen ones.
        ScreenToClient(&area);
        m_variantPanel.MoveWindow(area);
        m_variantPanel.ShowWindow(SW_SHOW);
    }
    m_model.SetPanelState(CRefFormModel::kPanelVariant);
}

// --- accepting the header ------------------------------------------------------------------

void CRefDlg::OnHeaderOK()
{
    const CRefLine& line = CurLine();
    CQuillmarApp* app = CQuillmarApp::Get();
    const bool disabled = app && app->GetSetting(L"Comp", L"Disabled", L"0") == L"1";
    // Read from the lists, because the line still holds its earlier values until LockHeader stores
    // the new ones.
    const int rating = m_header.ListData(IDC_RATING, line.m_nRating);
    const int arrangement = m_header.ListData(IDC_ARRANGEMENT, line.m_nArrangement);
    bool propose = false;
    // JBA qualifies at rating 25 with arrangement 0, or with arrangements up to 2 in special mode
    // 2. JDP needs arrangement 0, whatever the rating. Other kinds go straight on to LockHeader.
    if (line.m_nKind == kRefKindJBA)
        propose = rating == 25 && (m_model.m_nSpecialMode == 2 ? arrangement < 3 : arrangement == 0);
    else if (line.m_nKind == kRefKindJDP)
        propose = arrangement == 0;
    // A length or number of zero also suppresses the question, as there is nothing to compare yet.
    if (!disabled && propose && GetDlgItemInt(IDC_LENGTH) != 0 && GetDlgItemInt(IDC_NUMBER) != 0) {
        // Cancel stays on the open header, while Yes and No both go on to lock it. The default
        // button is No.
        const int answer =
            theLanguageUi.MessageBox(AfxLoadString(IDS_COMPARE), MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            OpenComparison();
    }
    LockHeader(true, true);
}

void CRefDlg::OpenComparison()
{
    const CRefLine& line = CurLine();
    // As in OnHeaderOK, the inputs come from the controls, with the line's values as the fallback
    // handed to ListData.
    const CRefComparisonInputs inputs =
        RefComparisonInputs(line, m_header.ListData(IDC_CONDUCTORS, line.m_nConductors),
                            m_header.ListData(IDC_ARRANGEMENT, line.m_nArrangement),
                            static_cast<int>(GetDlgItemInt(IDC_LENGTH)), static_cast<int>(GetDlgItemInt(IDC_NUMBER)),
                            m_model.m_nSpecialMode, AfxLoadString(32095));
    RunComparison(inputs);
}

bool CRefDlg::RunComparison(const CRefComparisonInputs& inputs)
{
    const CRefParams& params = m_model.m_params;
    CComparisonDlg dialog(this);
    dialog.m_strProduct = inputs.product;
    dialog.m_strConductors = inputs.conductors;
    dialog.m_nLength = inputs.length;
    dialog.m_nTapOffs = inputs.tapOffs;
    dialog.m_nLamps = inputs.lamps;
    dialog.m_nTees = inputs.tees;
    dialog.m_nLampFix = inputs.lampFix;
    dialog.m_nMultiplier = inputs.multiplier;
    dialog.m_nStep = inputs.step;
    CQuillmarApp* app = CQuillmarApp::Get();
    dialog.m_strPriceListLabel = params.m_strPriceListName;
    dialog.m_strCurrency = params.m_strPriceListName2;
    // The catalogue names stand in only when both names are empty; if just one is set, both are
    // used as they are.
    if (app && dialog.m_strPriceListLabel.empty() && dialog.m_strCurrency.empty()) {
        dialog.m_strPriceListLabel = app->GetCatalogueName(params.PriceList() + 1, false);
        dialog.m_strCurrency = app->GetCatalogueName(params.PriceList() + 1, true);
    }
    dialog.m_nPriceList = params.PriceList();
    dialog.m_dCoefficient = params.KindCoef(CurLineConst().m_nKind);
    dialog.m_nLabourRate = params.m_nCompMO;
    dialog.m_pBackBrush = &m_brBackground;
    dialog.m_pHeaderBrush = &m_brResults;
    dialog.m_chDecimal = m_model.m_chDecimal;
    // DoModal returns -1 when the dialog could not be opened, so the result says whether it was
    // shown, not how it was closed.
    const bool shown = dialog.DoModal() != -1;
    // The labour rate may have been changed and applied there.
    if (app)
        m_model.m_params.m_nCompMO = app->GetSettingInt(L"Comp", L"MO", params.m_nCompMO);
    return shown;
}

// Reads and checks the fields into locals and stores them only after the whole exchange has
// passed, so a refused field leaves the length, the number and the group counts as they were. With
// header true it stops after the header fields; otherwise it also takes the group quantities.
bool CRefDlg::ExchangeLineFields(bool header)
{
    CRefLine& line = CurLine();
    int length = line.m_nLength;
    int number = line.m_nNumber;
    std::array<int, 7> counts{};
    static constexpr std::array<int, 7> kCountEdits = {1164, 1165, 1169, 1170, 1171, 1172, 1173};
    const bool done = CDataExchange::Run(this, true, [&](CDataExchange* dx) {
        DDX_Text(dx, IDC_LENGTH, length);
        DDV_MinMaxInt(dx, length, 0, 9999);
        DDX_Text(dx, IDC_NUMBER, number);
        // JDP variants above 9 allow at most 500. JBX has no check on its number here, and that
        // field stays disabled in LockHeader.
        if (line.m_nKind == kRefKindJDP && line.m_nVariant > 9)
            DDV_MinMaxInt(dx, number, 0, 500);
        else if (line.m_nKind != kRefKindJBX)
            DDV_MinMaxInt(dx, number, 0, 9999);
        if (header) {
            if (line.m_nKind == kRefKindJBX) {
                // Makes the length the current control again, since the number was exchanged last
                // and a refusal would otherwise point at the number field.
                dx->PrepareEditCtrl(IDC_LENGTH);
                if (!CRefFormModel::Kind6LengthFits(length, line.m_aCounters[36])) {
                    // A length above 75 is refused by the range check with its message. One within
                    // the range that still does not fit is refused by the Fail that follows.
                    DDV_MinMaxInt(dx, length, 0, 75);
                    dx->Fail();
                }
            }
            // When shown, this field replaces the number read above and has to lie between 1 and
            // the length. For length 12 that is 1 to 12; for length 0 the upper bound is raised to
            // 1 to keep the range valid.
            if (CWnd* extra = GetDlgItem(IDC_EXTRA); IsShown(extra)) {
                DDX_Text(dx, IDC_EXTRA, number);
                DDV_MinMaxInt(dx, number, 1, std::max(length, 1));
            }
            return;
        }
        // Only the quantities PlaceGroups left visible count. A hidden field may hold a number
        // from another kind or selection, so it is neither checked here nor stored below.
        for (std::size_t i = 0; i < kCountEdits.size(); ++i)
            if (IsShown(GetDlgItem(kCountEdits[i]))) {
                DDX_Text(dx, kCountEdits[i], counts[i]);
                DDV_MinMaxInt(dx, counts[i], 0, 9999);
            }
    });
    if (!done)
        return false;
    line.m_nLength = length;
    line.m_nNumber = number;
    if (!header)
        for (std::size_t i = 0; i < kCountEdits.size(); ++i)
            if (IsShown(GetDlgItem(kCountEdits[i])))
                m_model.SetGroupEdit(kCountEdits[i], counts[i]);
    return true;
}

// Moves between the header and the element stage. Locking takes the header's values into the line
// and opens the stage; unlocking closes the stage and enables the header again. It returns false
// only when locking meets a refused field, and the header then stays open.
bool CRefDlg::LockHeader(bool lock, bool commit)
{
    CRefLine& line = CurLine();
    if (lock) {
        line.m_nRating = m_header.ListData(IDC_RATING, line.m_nRating);
        line.m_nConductors = m_header.ListData(IDC_CONDUCTORS, line.m_nConductors);
        line.m_nArrangement = m_header.ListData(IDC_ARRANGEMENT, line.m_nArrangement);
        if (!ExchangeLineFields(true))
            return false;
        if (CWnd* list = GetDlgItem(IDC_VARIANT);
            IsShown(list) && m_header.ListData(IDC_VARIANT, 0) == 3 && line.m_nVariant != 3) {
            // Counts entered under another variant do not carry over to variant 3. Clearing them
            // only on the change keeps them when the header is unlocked and locked again.
            line.m_nVariant = 3;
            line.m_aSlots.fill(0);
        }
        // Uses the number that ExchangeLineFields has just stored, so it cannot move above that
        // call.
        line.SetSectionTotal(line.m_nNumber, m_model.GetParamBlock(1), m_model.m_config.m_nSectionSlots.data(), 0);
        // Only an accepted header is committed, with the rating it had before. A true result means
        // a value was held at its limit, which the user is told.
        if (commit && m_model.CommitHeader(m_nRatingBefore))
            theLanguageUi.MessageBox(AfxLoadString(IDS_HELD_AT_LIMIT), MB_OK | MB_ICONWARNING);
        ShowGroupCounts();
        // The rating now in the line becomes the reference for the next time the header is
        // accepted.
        m_nRatingBefore = line.m_nRating;
        m_model.PrepareLine(m_model.m_nCurLine);
    }
    const bool open = !lock;
    ShowItem(IDC_PREVIOUS, open);
    ShowItem(IDC_NEXT, open);
    // A list with fewer than two entries offers no choice and stays disabled even while the header
    // is open.
    for (int id : {IDC_RATING, IDC_CONDUCTORS, IDC_ARRANGEMENT}) {
        const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(id));
        EnableItem(id, open && list && list->GetCount() >= 2);
    }
    for (int id : {IDC_SPACING, IDC_LENGTH, IDC_LENGTH_SPIN, IDC_VARIANT, IDC_SECTIONS, IDC_SPLIT, IDC_EXTRA,
                   IDC_EXTRA_SPIN})
        EnableItem(id, open);
    // Locking simply disables the variant button; on unlocking, its state is left to the header,
    // which goes by the selected variant.
    if (lock)
        EnableItem(IDC_VARIANT_BUTTON, false);
    else
        m_header.OnVariantListChange();
    EnableItem(IDC_NUMBER, open && line.m_nKind != kRefKindJBX);
    EnableItem(IDC_NUMBER_SPIN, open && line.m_nKind != kRefKindJBX);
    // Comes after the line has been filled and prepared, because PlaceGroups reads the line to
    // decide what to show.
    ShowLinePage(lock ? 5 : 0);
    if (open)
        m_header.UpdateOK();
    else if (CWnd* next = GetDlgItem(IDC_NEXT2); IsShown(next))
        next->SetFocus(); // the header's own "Next" is gone: the keys go on from the element stage
    return true;
}
