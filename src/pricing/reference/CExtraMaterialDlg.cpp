/*
 * Lets the user edit the material quantities of the current reference line, one category at a
 * time. Opening the dialog fills the category list and shows the default category; a change of
 * category first takes the typed quantities into m_copy, then rebuilds the rows from the
 * category's entries and the parameter block. m_lineCounter ties each row to the counter it shows,
 * so it may change only after the quantities have been taken. Typing in the first quantity can
 * fill another one, and OK writes the copy to the line.
 */
#include "pricing/reference/CExtraMaterialDlg.h"

#include "app/LanguageWindows.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/CStatic.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "pricing/reference/CRefFormModel.h"

namespace {

std::wstring Replace(std::wstring text, const wchar_t* mark, const std::wstring& value)
{
    // Only the first occurrence is replaced, and the 2 below is the length of the mark, so a mark
    // must have two characters, as %1 has. A text without the mark comes back unchanged.
    const std::size_t at = text.find(mark);
    if (at != std::wstring::npos)
        text.replace(at, 2, value);
    return text;
}

} // namespace

CExtraMaterialDlg::CExtraMaterialDlg(CRefFormModel& model, int mode, CWnd* parent)
    : CDialog(IDD, parent), m_model(model), m_nMode(mode)
{
    // -1 marks a counter that has not been shown yet: ShowCategory loads such an entry from the
    // line, and OnOK leaves its counter in the line alone.
    m_copy.fill(-1);
    MapControl(CBN_SELCHANGE, IDC_CATEGORY, [this] { ShowCategory(true); });
    MapControl(EN_CHANGE, kEdits[0], [this] { OnFirstQuantity(); });
    for (int i = 0; i < 3; ++i)
        MapCommand(static_cast<UINT>(kChecks[static_cast<std::size_t>(i)]), [this, i] { OnCheck(i); });
}

void CExtraMaterialDlg::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

bool CExtraMaterialDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < kLines; ++i)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kSpins[static_cast<std::size_t>(i)]))) {
            spin->SetRange(0, 9999);
            spin->SetBuddy(GetDlgItem(kEdits[static_cast<std::size_t>(i)]));
        }
    if (m_nMode == 1)
        SetWindowText(AfxLoadString(32211));
    const CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    // The category list and later the material entries are chosen from m_line, so it has to be
    // filled before either is built.
    m_line.m_nKind = line.m_nKind;
    m_line.m_nVariant = line.m_nVariant;
    m_line.m_nRating = line.m_nRating;
    m_line.m_nSpecialMode = m_model.m_nSpecialMode;
    m_line.m_nE55 = m_model.GetParamBlock(1)[55];
    m_line.m_bSpecialAccessory = m_bSpecialAccessory;
    m_categories = RefExtraCategoriesFor(m_line, m_nMode);
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CATEGORY))) {
        list->ResetContent();
        for (const CRefExtraCategory& category : m_categories.list) {
            const int index = list->AddString(AfxLoadString(category.name));
            list->SetItemData(index, static_cast<DWORD_PTR>(category.category));
        }
        list->SetCurSel(m_categories.defaultEntry);
    }
    ShowItem(1101, m_nMode == 1 && line.m_nArrangement == 7 && m_model.m_nSpecialMode != 3);
    ShowCategory(false);
    if (line.m_nKind == kRefKindJBX)
        for (int i = 0; i < 3; ++i)
            CheckDlgButton(kChecks[static_cast<std::size_t>(i)],
                           line.m_aCounters[static_cast<std::size_t>(16 + i)] == JbxValue() ? BST_CHECKED : BST_UNCHECKED);
    ApplyLanguageFont(this);
    return true;
}

std::wstring CExtraMaterialDlg::LabelText(const CRefMaterialEntry& entry) const
{
    const CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    if (entry.label == 0) {
        switch (entry.counter) {
        case 33: return L"JSB160SF*   JSB160DC*";
        case 34: return L"JSB250DC*   JSB250DC*TRE";
        case 35: return L"JSB400DC*   JSB400DC*TRE";
        default: return {};
        }
    }
    // A label up to 9 is not a string id of its own; the number itself goes into the shared text
    // 32222.
    if (entry.label <= 9)
        return Replace(AfxLoadString(32222), L"%1", std::to_wstring(entry.label));
    std::wstring text = AfxLoadString(static_cast<UINT>(entry.label));
    if (entry.label == 32070) {
        const int style = entry.style % 10;
        // The quotient is the length divided by 3, 1.5 or 0.5, worked in integers. Only the
        // division by 3 rounds up: a length of 10 gives 1000 / 300 = 3, and since 3 * 3 is below
        // 10 it becomes 4. On a JNA line with another style the same length gives 1000 / 150 = 6.
        int divisor = style == 4 ? 300 : line.m_nKind == kRefKindJNA ? 150 : 50;
        int quotient = line.m_nLength * 100 / divisor;
        if (style == 4 && 3 * quotient < line.m_nLength)
            ++quotient;
        text = Replace(Replace(text, L"%1", std::to_wstring(line.m_nLength)), L"%2", std::to_wstring(quotient));
    } else if (entry.label == 32404) {
        text = Replace(text, L"%1", std::to_wstring(m_nFixQuantity));
    } else if (entry.label == 32098) {
        // The string can hold two texts separated by //. An entry with a counter takes the part
        // before the mark; a heading takes the part after it, behind a prefix, and stays empty
        // when parameter 26 is 0 or the mark is absent.
        const std::size_t cut = text.find(L"//");
        if (entry.counter >= 0)
            text = text.substr(0, cut);
        else
            text = cut != std::wstring::npos && m_model.GetParamBlock(1)[26] != 0 ? RefMaterialPrefix(2, 0) + text.substr(cut + 2)
                                                                                  : std::wstring();
    }
    return text;
}

bool CExtraMaterialDlg::TakeQuantities()
{
    // The values go to a local array first, and m_copy changes only once every quantity shown has
    // passed the 0 to 9999 check, so a rejected entry leaves the copy as it was.
    std::array<int, kLines> values{};
    const bool done = CDataExchange::Run(this, true, [&](CDataExchange* dx) {
        for (int i = 0; i < kLines; ++i)
            if (m_lineCounter[static_cast<std::size_t>(i)] >= 16) {
                DDX_Text(dx, kEdits[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]);
                DDV_MinMaxInt(dx, values[static_cast<std::size_t>(i)], 0, 9999);
            }
    });
    if (!done)
        return false;
    for (int i = 0; i < kLines; ++i)
        if (const int counter = m_lineCounter[static_cast<std::size_t>(i)]; counter >= 16)
            m_copy[static_cast<std::size_t>(counter - 16)] = values[static_cast<std::size_t>(i)];
    return true;
}

bool CExtraMaterialDlg::ShowCategory(bool save)
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CATEGORY));
    if (save && !TakeQuantities()) {
        // The selection has already moved at this point, so it is set back to the category whose
        // rows are still on screen.
        if (list)
            list->SetCurSel(m_nIndex);
        return false;
    }
    // The list position serves directly as an index into m_categories.list, so the combo box must
    // keep the order in which OnInitDialog added the entries.
    m_nIndex = list ? std::max(list->GetCurSel(), 0) : 0;
    const int category = m_nIndex < static_cast<int>(m_categories.list.size())
                             ? m_categories.list[static_cast<std::size_t>(m_nIndex)].category
                             : -1;
    m_lineCounter.fill(0);
    if (auto* frame = dynamic_cast<CStatic*>(GetDlgItem(1360)))
        frame->SetBitmap(0);
    const CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    const int* row = m_model.GetParamBlock(1);
    const bool onlyKept = m_nMode == 0 && m_line.m_nE55 == 1;
    std::array<bool, kLines> used{};
    int number = 0;
    // Filling the first edit below can raise EN_CHANGE; the flag keeps OnFirstQuantity from taking
    // that for typing and overwriting another row.
    m_bFollowing = true;
    for (const CRefMaterialEntry& entry : RefMaterialEntries(m_line, m_nMode, category)) {
        if (entry.line == 0) {
            number = entry.style;
            const int picture = m_line.m_nE55 == 1 && entry.counter != 0 ? entry.counter : entry.label;
            if (auto* frame = dynamic_cast<CStatic*>(GetDlgItem(1360)))
                frame->SetBitmap(static_cast<UINT>(picture));
            continue;
        }
        if (entry.line < 1 || entry.line > kLines)
            continue;
        // Counted before the tests that can skip the entry, so a line left out leaves a gap in the
        // numbering instead of shifting the numbers after it.
        if (entry.style == 0 || entry.style == 10 || entry.style == -1)
            ++number;
        if (onlyKept && entry.style < 10)
            continue;
        const bool heading = entry.counter < 0;
        // Counters outside 16 to 44 have no place in m_copy, and a zero in the parameter block
        // hides the row.
        if (!heading && (entry.counter < 16 || entry.counter > 44 || row[entry.counter] == 0))
            continue;
        const std::size_t i = static_cast<std::size_t>(entry.line - 1);
        used[i] = true;
        const std::wstring text = RefMaterialPrefix(entry.style, number) + LabelText(entry);
        if (entry.style == -1 && i < kChecks.size()) {
            SetDlgItemText(kChecks[i], LabelText(entry));
            ShowItem(kChecks[i], true);
            ShowItem(LabelId(static_cast<int>(i)), false);
        } else {
            SetDlgItemText(LabelId(static_cast<int>(i)), text);
            ShowItem(LabelId(static_cast<int>(i)), true);
        }
        ShowItem(kEdits[i], !heading);
        if (heading) {
            // 1 is below 16, the first real counter, so TakeQuantities passes over the heading's
            // hidden edit.
            m_lineCounter[i] = 1;
            ShowItem(kSpins[i], false);
            continue;
        }
        const int value = row[entry.counter];
        // An odd parameter value leaves the quantity visible but locked, except on a JDP line in
        // mode 0.
        const bool even = value % 2 == 0 || (line.m_nKind == kRefKindJDP && m_nMode == 0);
        if (CWnd* edit = GetDlgItem(kEdits[i]))
            edit->EnableWindow(even);
        ShowItem(kSpins[i], even);
        m_lineCounter[i] = entry.counter;
        int& copy = m_copy[static_cast<std::size_t>(entry.counter - 16)];
        // The line is read only the first time a counter is shown; after that the copy wins, so
        // quantities typed before a change of category reappear.
        if (copy < 0)
            copy = std::clamp(line.m_aCounters[static_cast<std::size_t>(entry.counter)], 0, 9999);
        SetDlgItemInt(kEdits[i], static_cast<UINT>(copy));
    }
    m_bFollowing = false;
    for (std::size_t i = 0; i < kLines; ++i) {
        if (used[i])
            continue;
        ShowItem(LabelId(static_cast<int>(i)), false);
        ShowItem(kEdits[i], false);
        ShowItem(kSpins[i], false);
        if (i < kChecks.size())
            ShowItem(kChecks[i], false);
    }
    return true;
}

void CExtraMaterialDlg::OnFirstQuantity()
{
    if (m_bFollowing)
        return;
    const int category = m_nIndex < static_cast<int>(m_categories.list.size())
                             ? m_categories.list[static_cast<std::size_t>(m_nIndex)].category
                             : -1;
    const int k = m_line.m_nKind;
    const bool jbaJbb = k == kRefKindJBA || k == kRefKindJBB;
    const bool sSeries = k == kRefKindJSA || k == kRefKindJsc || k == kRefKindJsa || k == kRefKindJSC;
    const int v = static_cast<int>(GetDlgItemInt(kEdits[0]));
    auto shown = [this](int id) {
        const CWnd* item = GetDlgItem(id);
        return item && item->GetPeer() && item->GetPeer()->IsVisible();
    };
    m_bFollowing = true;
    // In category 0 the second quantity repeats the first. In category 6 the third is worked out
    // from the first, the fix quantity and the line's length and spacing. A hidden edit is left
    // alone.
    if (category == 0 && ((k == kRefKindJBB && m_line.m_nSpecialMode != 2) || sSeries) && shown(kEdits[1]))
        SetDlgItemInt(kEdits[1], static_cast<UINT>(v));
    if (category == 6 && jbaJbb && shown(kEdits[2])) {
        const CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
        SetDlgItemInt(kEdits[2], static_cast<UINT>(RefFollowUpQuantity(v, m_nFixQuantity, line.m_nLength, line.m_nSpacing)));
    }
    m_bFollowing = false;
}

void CExtraMaterialDlg::OnCheck(int index)
{
    // The new state is the opposite of the current one and is set by hand. Checking writes
    // JbxValue to the edit of the same row: a filler field of 2 and a straight field of 3 give 2 +
    // 2 * 3 = 8. Clearing the box writes 0.
    const bool checked = IsDlgButtonChecked(kChecks[static_cast<std::size_t>(index)]) != BST_CHECKED;
    CheckDlgButton(kChecks[static_cast<std::size_t>(index)], checked ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(kEdits[static_cast<std::size_t>(index)], static_cast<UINT>(checked ? JbxValue() : 0));
}

void CExtraMaterialDlg::OnOK()
{
    if (!TakeQuantities())
        return;
    CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    for (int c = 16; c <= 44; ++c)
        if (const int value = m_copy[static_cast<std::size_t>(c - 16)]; value >= 0)
            line.m_aCounters[static_cast<std::size_t>(c)] = value;
    EndDialog(IDOK);
}
