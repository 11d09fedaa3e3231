/*
 * Keeps the page's controls and the element's "CLINQ" property in step. RefreshChoices lists the
 * connections CFlexRules offers, selects the stored one and runs OnChoiceChanged with m_nChoice at
 * -2, which makes that method restore stored values. A later click runs the same method with
 * m_nChoice at the previous code; it then sets defaults and calls UpdateData, and DoDataExchange
 * checks the length, writes the property and rebuilds the runs. m_strDims carries the dimension
 * text between the dialog and that write.
 */
#include "properties/CFlexPage.h"

#include "app/LanguageWindows.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/core/Messages.h"
#include "properties/CFlexDimDlg.h"
#include "properties/CFlexRules.h"
#include "properties/PagePrompt.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kCopperOptions = 30211;
constexpr UINT kJrOptions = 30204;
constexpr UINT kFixedLengthText = 30054;
constexpr UINT kFlexDimensionsTip = 2743;
constexpr UINT kDisabledTip = 30209;
constexpr int kWideBar = 350;
constexpr std::size_t kFlexTipLength = 75;

// Maps a connection code to the text number of its heading. The codes have gaps, so a new
// connection needs its own case here.
UINT HeadingOf(int code)
{
    switch (code) {
    case 0:
        return 30048;
    case 1:
        return 30049;
    case 3:
        return 30050;
    case 5:
        return 30051;
    case 6:
        return 30052;
    case 8:
        return 30202;
    default:
        return 0;
    }
}

} // namespace

CFlexPage::CFlexPage(CRun* run) : CElementPage(L"CFlexPage", kTemplate, run)
{
    MapControl(LBN_SELCHANGE, kPictures, [this] { OnChoiceChanged(); });
    MapControl(BN_CLICKED, kDimensions, [this] { OnDimensionsButton(); });
    MapNotify(UDN_DELTAPOS, kSpin, [this](NMHDR*, LRESULT* result) {
        OnLengthSpin();
        // A nonzero result refuses the spin control's own position change; the arrows serve only
        // to switch the length.
        if (result)
            *result = 1;
    });
}

bool CFlexPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(kDimensions)))
        button->SetBitmap(kDimensionsBitmap);
    // The list must be subclassed before RefreshChoices, which returns early while m_lbPictures
    // has no window.
    SubclassDlgItem(kPictures, &m_lbPictures);
    RefreshChoices();
    ApplyLanguageFont(this);
    return true;
}

// Gives 0 when the run has no bar layouts or there is no element, which OnChoiceChanged treats as
// a narrow bar.
int CFlexPage::BarWidth() const
{
    CDev* element = Element();
    if (!m_pRun->HasBarLayouts() || !element)
        return 0;
    int length = 0, width = 0, thickness = 0;
    m_pRun->GetBarLayout(length, width, thickness, element);
    return width;
}

// Rebuilds the picture list from the element's present state, so it can run again whenever the
// upstream equipment, calibre or end piece may have changed.
void CFlexPage::RefreshChoices()
{
    CDev* element = Element();
    if (!element || !m_lbPictures.HasWindow())
        return;
    const std::wstring catalog = RunProp(L"Catalog");
    const int upstream = static_cast<int>((element->m_nCode >> 24) & 3);
    const int endPiece = static_cast<int>((element->m_nCode >> 20) & 0xF);
    const std::vector<int> codes =
        CFlexRules::Offered(upstream, catalog, qlm::TextToInt(RunProp(L"Calibre")), element->GetSubtype(), endPiece);
    std::vector<std::wstring> names;
    for (int code : codes)
        names.push_back(CFlexRules::PictureName(code));
    // The pictures are loaded in the order of the codes, so picture i belongs to item i. The table
    // pointer is fetched again after each load.
    m_pictures.Load(names);
    m_lbPictures.m_ppBitmaps = m_pictures.Table();
    m_lbPictures.ResetContent();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int index = m_lbPictures.AddString(qlm::FormatText(L"Image #%d", static_cast<int>(i)));
        // The item data carries the connection code, because the position in the list depends on
        // what is offered.
        m_lbPictures.SetItemData(index, static_cast<DWORD_PTR>(codes[i]));
    }
    m_strDims.clear();
    const std::wstring stored = ElementProp(L"CLINQ");
    const CFlexRules::Stored value = CFlexRules::Parse(stored);
    int selected = -1;
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == value.code)
            selected = static_cast<int>(i);
    if (selected < 0 && !stored.empty()) {
        // A connection the element no longer offers: dropped within the
        // element's undo step (it merges with the edit that caused it).
        TakeUndoStep(kUndoElement);
        element->SetProp(L"CLINQ", L"");
        element->RealignSubtree();
        RefreshViews();
    }
    // -2 marks loading and must be set before OnChoiceChanged; otherwise that call would put
    // defaults over the stored values and save them.
    m_nChoice = -2;
    m_lbPictures.SetCurSel(selected);
    if (selected >= 0)
        m_lbPictures.SetTopIndex(selected);
    OnChoiceChanged();
}

// Fills the option box for codes 1, 3, 5 and 8. For the others it is emptied as well as hidden, so
// no earlier selection can be read back from it.
void CFlexPage::FillOptions(int code)
{
    auto* options = dynamic_cast<CComboBox*>(GetDlgItem(kOptions));
    if (!options)
        return;
    options->ResetContent();
    const bool copper = code == 1 || code == 3 || code == 5;
    if (!copper && code != 8) {
        ShowItem(kOptions, false);
        ShowItem(kOptionLabel, false);
        return;
    }
    std::wstring label;
    for (const CFlexRules::Option& option :
         CFlexRules::Options(qlm::props::PageText(copper ? kCopperOptions : kJrOptions), copper, code,
                             RunProp(L"Catalog"), label))
        options->SetItemData(options->AddString(option.text), static_cast<DWORD_PTR>(option.data));
    options->SetCurSel(options->GetCount() > 0 ? 0 : -1);
    SetDlgItemText(kOptionLabel, label);
    ShowItem(kOptions, true);
    ShowItem(kOptionLabel, true);
}

// Adapts every control to the selected picture. The order matters: defaults go in first, then
// m_nChoice is updated, then stored values replace the defaults when loading, and only a user's
// change is saved at the end.
void CFlexPage::OnChoiceChanged()
{
    CDev* element = Element();
    if (!element)
        return;
    const bool loading = m_nChoice == -2;
    const int index = m_lbPictures.GetCurSel();
    int code = index >= 0 ? static_cast<int>(m_lbPictures.GetItemData(index)) : -1;
    // A click on the picture already chosen takes the choice back, which leaves the element
    // without a connection.
    if (!loading && code == m_nChoice && code >= 0) {
        m_lbPictures.SetCurSel(-1);
        code = -1;
    }
    SetDlgItemText(kHeading, code >= 0 ? qlm::props::PageText(HeadingOf(code)) : std::wstring());
    SetDlgItemText(kSecondLine, code == 6 ? qlm::props::PageText(kFixedLengthText) : std::wstring());
    ShowItem(kSecondLine, code == 6);
    FillOptions(code);
    // These choices have no free dimensions. Moving between codes 1, 3 and 8 keeps the text
    // already entered.
    if (code == 0 || code == 5 || code == 6 || code < 0)
        m_strDims.clear();

    // The length: typed within bounds, fixed, or none.
    int lower = 0, upper = 0;
    const bool typed = CFlexRules::LengthBounds(code, lower, upper);
    const int fixed = CFlexRules::FixedLength(code);
    ShowItem(kLengthLabel, typed || fixed != 0);
    ShowItem(kLength, typed || fixed != 0);
    ShowItem(kSpin, code == 5);
    ShowItem(kLengthHint, typed);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kLength)))
        edit->SetReadOnly(!typed);
    if (typed) {
        SetDlgItemText(kLengthHint, L"(" + FormatMain(lower) + L"..." + FormatMain(upper) + L")");
        if (!loading) {
            bool valid = false;
            const int current = ReadLength(valid);
            // Keeps the previous length as far as the new bounds allow: 1000 from code 5 becomes
            // 600 under code 1, and an unreadable length becomes the lower bound, 300.
            SetDlgItemText(kLength, FormatCompound(std::clamp(valid ? current : lower, lower, upper)));
        }
    } else if (fixed != 0) {
        SetDlgItemText(kLength, FormatCompound(fixed));
    } else {
        SetDlgItemText(kLength, L"");
    }

    // The bar combinations.
    auto* bars = dynamic_cast<CComboBox*>(GetDlgItem(kBars));
    if (bars) {
        bars->ResetContent();
        for (const std::wstring& text : CFlexRules::BarCombinations(
                 code, element->GetSubtype(), static_cast<int>((element->m_nCode >> 20) & 0xF),
                 element->GetEntryPort(), element->GetOrientation()))
            bars->AddString(text);
        // The default is capped at the last item. Code 1 has default 2, the third of its four
        // entries, "2 YB3".
        bars->SetCurSel(code >= 0 && !loading ? std::min(CFlexRules::DefaultCombination(code), bars->GetCount() - 1)
                                              : (bars->GetCount() > 0 ? 0 : -1));
        bars->EnableWindow(code > 0 && !Calculated());
    }
    ShowItem(kBars, code >= 0);
    ShowItem(kBarsLabel, code >= 0);

    ShowItem(kDimensions, CFlexRules::HasDims(code));
    // For code 8 the dimensions are open only on bars narrower than 350; the other codes have no
    // such limit.
    EnableItem(kDimensions, code != 8 || BarWidth() < kWideBar);
    // Has to follow EnableItem, as the tip text depends on whether the button is enabled.
    SetToolTip();

    m_nChoice = code;
    if (loading && code >= 0) {
        const CFlexRules::Stored value = CFlexRules::Parse(ElementProp(L"CLINQ"));
        // Code 5 counts as fixed at 1000, but the spin arrows can also set 600, so a stored 600 is
        // put back here. A stored length other than these two leaves 1000 showing.
        if (code == 5 && (value.length == 600 || value.length == 1000))
            SetDlgItemText(kLength, FormatCompound(value.length));
        else if (typed)
            SetDlgItemText(kLength, FormatCompound(value.length));
        // The stored combination counts from 1 and the box from 0. A number beyond the list leaves
        // the first entry selected.
        if (bars && value.combination > 0 && value.combination <= bars->GetCount())
            bars->SetCurSel(value.combination - 1);
        if (auto* options = dynamic_cast<CComboBox*>(GetDlgItem(kOptions)); options && CFlexRules::HasOption(code)) {
            int chosen = -1;
            for (int i = 0; i < options->GetCount(); ++i)
                if (static_cast<int>(options->GetItemData(i)) == value.option)
                    chosen = i;
            // Codes 1 and 3 offer only options 2 and 3, so a stored 0 or 1 is matched to the entry
            // two higher: 0 selects 2 and 1 selects 3. If that fails too, the first entry is
            // taken.
            if (chosen < 0 && (value.option == 0 || value.option == 1))
                for (int i = 0; i < options->GetCount(); ++i)
                    if (static_cast<int>(options->GetItemData(i)) == value.option + 2)
                        chosen = i;
            options->SetCurSel(chosen >= 0 ? chosen : (options->GetCount() > 0 ? 0 : -1));
        }
        if (CFlexRules::HasDims(code))
            m_strDims = value.dims;
    }
    // Loading must not save, or merely showing the page would rewrite the property.
    if (!loading)
        UpdateData(true);
}

void CFlexPage::SetToolTip()
{
    CWnd* button = GetDlgItem(kDimensions);
    if (!button)
        return;
    std::wstring tip = qlm::props::PageText(kFlexDimensionsTip);
    if (!button->IsWindowEnabled())
        tip += L" : " + qlm::props::PageText(kDisabledTip);
    button->SetToolTipText(tip.substr(0, kFlexTipLength));
}

// Cuts a fraction off and gives 0 for unreadable text; callers must look at `valid` to tell that
// from a typed zero.
int CFlexPage::ReadLength(bool& valid) const
{
    double length = 0;
    valid = ParseLength(GetDlgItemText(kLength), length);
    return valid ? static_cast<int>(std::trunc(length)) : 0;
}

// Only the saving direction does work here, as RefreshChoices fills the controls. A choice of -1
// formats to an empty text, which clears the property.
void CFlexPage::DoDataExchange(CDataExchange* pDX)
{
    CDev* element = Element();
    if (!pDX->m_bSaveAndValidate || !element || m_nChoice == -2) {
        m_bReady = 1;
        return;
    }
    m_bReady = 0;
    CFlexRules::Stored value;
    value.code = m_nChoice;
    bool valid = true;
    // A hidden length field counts as 0 and leaves `valid` true, so codes without a length aren't
    // refused.
    value.length = m_nChoice >= 0 && IsItemVisible(kLength) ? ReadLength(valid) : 0;
    int lower = 0, upper = 0;
    // Only codes 1, 3 and 8 have bounds. On a refusal the method returns before the write, so the
    // property keeps its old text; the prompt is left out while the page is being deactivated.
    if (CFlexRules::LengthBounds(m_nChoice, lower, upper) && (!valid || value.length < lower || value.length > upper)) {
        if (!Deactivating())
            qlm::props::ShowRangePrompt(FormatMain(lower), FormatMain(upper));
        SelectAndFocus(kLength);
        m_bReady = 1;
        return;
    }
    if (auto* bars = dynamic_cast<CComboBox*>(GetDlgItem(kBars)))
        value.combination = bars->GetCurSel() + 1;
    if (auto* options = dynamic_cast<CComboBox*>(GetDlgItem(kOptions)); options && options->GetCurSel() >= 0)
        value.option = static_cast<int>(options->GetItemData(options->GetCurSel()));
    value.dims = m_strDims;
    // The runs are rebuilt and the views redrawn only when WriteElementProp returns true.
    if (WriteElementProp(L"CLINQ", CFlexRules::Format(value))) {
        if (CPavinDoc* doc = element->GetDocument())
            doc->RebuildRuns();
        RefreshViews();
    }
    m_bReady = 1;
}

// Runs the dimension dialog on a copy of m_strDims and takes the text back only after OK. The
// property isn't written here; the next saving DoDataExchange does that.
void CFlexPage::OnDimensionsButton()
{
    CFlexDimDlg dialog(this);
    dialog.m_pElement = Element();
    dialog.m_nMode = CFlexDimDlg::kModeAtoF;
    dialog.m_strDims = m_strDims;
    int option = -1;
    if (auto* options = dynamic_cast<CComboBox*>(GetDlgItem(kOptions)); options && options->GetCurSel() >= 0)
        option = static_cast<int>(options->GetItemData(options->GetCurSel()));
    // The bar width follows the option: 100 for options 0 and 2, 120 for 1 and 3, and 0 with
    // nothing selected.
    dialog.m_nWidth = option == 0 || option == 2 ? 100 : option == 1 || option == 3 ? 120 : 0;
    // The page's own mode is kModalMode only while the dialog runs and is put back whatever the
    // result.
    const int mode = m_nMode;
    m_nMode = kModalMode;
    const int result = dialog.DoModal();
    m_nMode = mode;
    if (result == IDOK)
        m_strDims = dialog.m_strDims;
}

// Both arrows do the same: 1000 turns into 600, and any other content, even unreadable text, into
// 1000.
void CFlexPage::OnLengthSpin()
{
    bool valid = false;
    const int length = ReadLength(valid);
    SetDlgItemText(kLength, FormatCompound(length == 1000 ? 600 : 1000));
}
