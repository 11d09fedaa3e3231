// The tap-off groups dialog's group modes (20 to 24): the unit kinds of the
// group in the combo, the rows of the kind shown with their quantities and
// variants, and taking the typed quantities back.
#include "pricing/linear/CTapOffGroupsDlg.h"

#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/TapOffCaptions.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

// Added to a control height to stand for one row when room is left for rows that are not shown;
// twice this value is where the layout starts.
constexpr int kUnitsGap = 4;

// "MSG" and a number from 30000 to 32999 stand for that message; another
// number stands for nothing.
std::wstring ExpandMessage(const std::wstring& text)
{
    // Only the first marker is expanded. "aMSG31000b" gives "a", message 31000 and "b", while
    // "aMSG5b" gives "ab", as marker and digits both go. With no number after the marker, wcstol
    // returns 0 and leaves end right behind it, so just the marker is lost.
    const std::size_t at = text.find(L"MSG");
    if (at == std::wstring::npos)
        return text;
    wchar_t* end = nullptr;
    const long id = std::wcstol(text.c_str() + at + 3, &end, 10);
    const std::wstring rest(end ? end : L"");
    if (id < 30000 || id > 32999)
        return text.substr(0, at) + rest;
    return text.substr(0, at) + AfxLoadString(static_cast<UINT>(id)) + rest;
}

// The whole number after a marker in a text (0 when there is none).
int NumberAfter(const std::wstring& text, const wchar_t* marker, std::size_t from = 0)
{
    const std::size_t at = text.find(marker, from);
    if (at == std::wstring::npos)
        return 0;
    // The digit has to follow the marker directly, since wcstol would also accept blanks and a
    // sign. In "ICC25>50" the marker "ICC" gives 25 and ">" gives 50; values above 9999 are cut to
    // 9999.
    const std::size_t digits = at + std::wcslen(marker);
    if (digits >= text.size() || !std::iswdigit(text[digits]))
        return 0;
    return static_cast<int>(std::min(std::wcstol(text.c_str() + digits, nullptr, 10), 9999L));
}

std::wstring Before(const std::wstring& text, wchar_t c) { return text.substr(0, text.find(c)); }
std::wstring After(const std::wstring& text, wchar_t c)
{
    const std::size_t at = text.find(c);
    return at == std::wstring::npos ? text : text.substr(at + 1);
}
std::wstring Trim(std::wstring text)
{
    while (!text.empty() && text.front() == L' ')
        text.erase(0, 1);
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

// A unit has a choice only when both protection texts are filled; variant 0 then stands for ip1
// and type1, variant 1 for ip2 and type2.
bool TwoVariants(const CLinearTapOffUnit& unit) { return !unit.ip1.empty() && !unit.ip2.empty(); }

// The column headers of a sub-list: rating and type.
std::pair<UINT, UINT> Headers(int subList)
{
    switch (subList) {
    case 0: return {32273, 32274};
    case 1: case 5: case 6: case 30: return {31091, 31092};
    case 2: return {31091, 31093};
    case 7: return {32080, 32081};
    case 10: return {32426, 32427};
    default: return {31091, 31094};
    }
}

} // namespace

bool CTapOffGroupsDlg::InitGroup()
{
    m_nGroup = m_nMode - 19;
    int subList = 0;
    // The third argument works both ways: passed as 0 it asks for the group's own captions and
    // comes back as the sub-list, which decides the columns and texts of the rows.
    const int pair = GetElementCaptionId(m_nRangeKind, m_nGroup, subList);
    m_nSubList = subList;
    if (!m_rules)
        return false;
    m_units = CLinearTapOffUnits::ReadRows(*m_rules, m_nRangeKind, m_nGroup, m_nSubList, Line().m_aSlots, m_strNoType);
    auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(IDC_KIND));
    if (kinds)
        kinds->ResetContent();
    int first = -1;
    std::vector<int> listed;
    for (const CLinearTapOffUnit& unit : m_units) {
        // A unit of kind 0 met before any kind is listed means the group is not divided by kind:
        // the combo stays empty and kind 0 is shown.
        if (unit.kind == 0 && listed.empty()) {
            first = 0;
            break;
        }
        if (unit.kind < 1 || std::find(listed.begin(), listed.end(), unit.kind) != listed.end())
            continue;
        int item = unit.kind;
        const int text = GetElementCaptionId(m_nRangeKind, m_nGroup, item);
        // A kind enters the combo only if it has a caption, and none does in sub-list 2; there,
        // first still supplies a kind to show.
        if (text != 0 && m_nSubList != 2 && kinds) {
            listed.push_back(unit.kind);
            const int index = kinds->AddString(AfxLoadString(static_cast<UINT>(text)));
            kinds->SetItemData(index, static_cast<DWORD_PTR>(unit.kind));
        }
        if (first < 0)
            first = unit.kind;
    }
    // The kind is read back from the selected item's data, so that the combo and the rows below it
    // agree whatever position each item was given.
    if (kinds && kinds->GetCount() > 0) {
        kinds->SetCurSel(0);
        first = static_cast<int>(kinds->GetItemData(0));
    }
    m_nRowsTop = kUnitsGap * 2;
    if (kinds && kinds->GetCount() > 0)
        m_nRowsTop = Place(IDC_KIND, m_nRowsTop);
    ShowKind(first < 0 ? 0 : first);
    // The caption value packs two message numbers: 0x7D007D01 would give 32000 for the title and
    // 32001 for the part after the colon, which is left out for range kinds 7 to 9 or when it is
    // 0.
    const UINT low = static_cast<UINT>(pair & 0xFFFF);
    const UINT high = static_cast<UINT>((pair >> 16) & 0xFFFF);
    const bool jb = m_nRangeKind >= 7 && m_nRangeKind <= 9;
    SetWindowText(jb || low == 0 ? AfxLoadString(high) : AfxLoadString(high) + L": " + AfxLoadString(low));
    return true;
}

void CTapOffGroupsDlg::ShowKind(int kind)
{
    m_nKindShown = kind;
    for (const RowIds& row : Rows())
        for (int id : {row.rating, row.ip54, row.variant, row.type, row.quantity, row.spin})
            ShowItem(id, false);
    for (int id : {IDC_WIDE_TEXT, IDC_NOTE, IDC_TEXT1})
        ShowItem(id, false);
    const bool ipColumn = m_nSubList != 0;
    const auto [ratingHeader, typeHeader] = Headers(m_nSubList);
    std::wstring rating = AfxLoadString(ratingHeader);
    // In sub-list 10 the messages also supply the row texts, so a header takes just the part
    // before the placeholder or the colon.
    if (m_nSubList == 10)
        rating = Trim(Before(rating, L'%'));
    SetDlgItemText(IDC_HEAD_RATING, rating);
    SetDlgItemText(IDC_HEAD_TYPE, m_nSubList == 10 ? Trim(Before(AfxLoadString(typeHeader), L':'))
                                                   : AfxLoadString(typeHeader));
    int top = m_nRowsTop;
    Place(IDC_HEAD_IP, top, ipColumn);
    if (m_nSubList == 10) {
        SetDlgItemText(IDC_TEXT1, Trim(Before(AfxLoadString(32428), L'%')));
        CWnd* type = GetDlgItem(IDC_HEAD_TYPE);
        CRect rect;
        if (type) {
            type->GetWindowRect(&rect);
            ScreenToClient(&rect);
        }
        // The type column is split 5 to 4 between two headers, a width of 180 giving 100 and 80.
        // This has to precede the rows, because ShowSubList10Row reads both header rectangles to
        // align its texts.
        const int left = rect.Width() * 5 / 9;
        PlaceAt(IDC_HEAD_TYPE, rect.left, top, left);
        PlaceAt(IDC_TEXT1, rect.left + left, top, rect.Width() - left);
    } else {
        Place(IDC_HEAD_TYPE, top);
    }
    top = Place(IDC_HEAD_RATING, top);
    top = Place(IDC_SEPARATOR, top);

    // m_shown maps control rows to indexes in m_units, and TakeRows writes through it, so m_units
    // must keep its order while rows are shown. Units past the limit get no row and keep their
    // quantity.
    m_shown.fill(-1);
    // Sub-list 10 borrows the type control of row + 5 for a second text, so its rows have to stay
    // in the first half.
    const int limit = m_nSubList == 10 ? 4 : kRows;
    int next = 0;
    for (std::size_t u = 0; u < m_units.size() && next < limit; ++u)
        if (m_units[u].kind == kind)
            m_shown[static_cast<std::size_t>(next++)] = static_cast<int>(u);
    // Without a rating column the first row's poles go on every row, or
    // below the rows when they list alternatives.
    for (int i = 0; i < next; ++i) {
        CLinearTapOffUnit& unit = m_units[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(i)])];
        // Only a unit without a quantity is given the start variant, anew each time its kind is
        // shown; one with a quantity keeps its variant.
        if (unit.quantity == 0)
            unit.variant = CLinearTapOffUnits::StartVariant(unit, m_bIP54);
        top += ShowRow(i, unit, top);
    }
    if (m_nSubList == 7 && next > 0) {
        const CLinearTapOffUnit& unit = m_units[static_cast<std::size_t>(m_shown[0])];
        if (unit.type2.find(L'/') != std::wstring::npos)
            ShowWideType(unit, top);
    }
    if (m_nSubList == 10) {
        CWnd* quantity = GetDlgItem(Rows()[0].quantity);
        CRect rect;
        if (quantity)
            quantity->GetWindowRect(&rect);
        // Room is added for the rows missing from four: with two rows and a quantity control 20
        // high, 2 * 24 = 48 goes in above the note.
        top += (4 - next) * (rect.Height() + kUnitsGap);
        top = Place(IDC_NOTE, top);
    }
    FinishLayout(top);
}

int CTapOffGroupsDlg::ShowRow(int row, CLinearTapOffUnit& unit, int top)
{
    const RowIds& ids = Rows()[static_cast<std::size_t>(row)];
    int height = 0;
    auto show = [&](int id) { height = std::max(height, Place(id, top) - top); };
    const bool two = TwoVariants(unit);
    // A unit without a choice is forced to variant 0, and this is stored in the unit, because the
    // variant also selects type2 over type1 below.
    if (!two)
        unit.variant = 0;
    const bool second = unit.variant == 1;
    // The rating column.
    std::wstring rating;
    if (m_nSubList == 7) {
        const CLinearTapOffUnit& first = m_units[static_cast<std::size_t>(m_shown[0])];
        std::wstring poles = first.type2 == L"L1+N" ? std::wstring(L"L+N") : first.type2;
        rating = poles.find(L'/') == std::wstring::npos ? poles : std::wstring();
    } else if (m_nSubList == 10) {
        // The number after "TYP" goes into message 32426 and the result is cut at its colon; a
        // unit without that marker gets a blank.
        rating = unit.type1.find(L"TYP") == std::wstring::npos
                     ? std::wstring(L" ")
                     : Trim(Before(qlm::FormatText(AfxLoadString(32426), NumberAfter(unit.type1, L"TYP")), L':'));
    } else {
        rating = unit.rating + (m_nSubList == 0 ? L"" : L" A");
    }
    SetDlgItemText(ids.rating, rating.empty() ? L" " : rating);
    show(ids.rating);
    if (m_nSubList != 0) {
        if (two) {
            SetDlgItemText(ids.variant, second ? unit.ip2 : unit.ip1);
            CheckDlgButton(ids.variant, second ? BST_CHECKED : BST_UNCHECKED);
            show(ids.variant);
        } else {
            SetDlgItemText(ids.ip54, unit.ip1);
            show(ids.ip54);
        }
    }
    if (m_nSubList == 10) {
        ShowSubList10Row(row, unit, top);
    } else {
        const std::wstring type = ExpandMessage(second ? unit.type2 : unit.type1);
        SetDlgItemText(ids.type, type.empty() ? L" " : type);
        show(ids.type);
    }
    SetDlgItemInt(ids.quantity, static_cast<UINT>(unit.quantity));
    show(ids.quantity);
    show(ids.spin);
    return height;
}

void CTapOffGroupsDlg::ShowSubList10Row(int row, const CLinearTapOffUnit& unit, int top)
{
    const RowIds& left = Rows()[static_cast<std::size_t>(row)];
    const RowIds& right = Rows()[static_cast<std::size_t>(row) + 5];
    // Protection: fuses when "TYP1" names a "CP...F" unit, else the breaker.
    const std::wstring protection = After(AfxLoadString(32427), L':');
    const std::size_t cp = unit.type1.find(L"CP");
    const bool fuses = cp != std::wstring::npos && unit.type1.find(L'F', cp + 2) != std::wstring::npos;
    // Message 32427 is read as three parts divided by colons: with "A: B: C", A is the header set
    // by ShowKind, B the fuse text and C the breaker text.
    SetDlgItemText(left.type, Trim(fuses ? Before(protection, L':') : After(protection, L':')));
    // The short-circuit current, and the one behind a ">" when there is one.
    const int icc = NumberAfter(unit.type1, L"ICC");
    const std::size_t at = unit.type1.find(L"ICC");
    const int second = at == std::wstring::npos ? 0 : NumberAfter(unit.type1, L">", at);
    const std::wstring current = qlm::FormatText(AfxLoadString(32428), icc, second);
    SetDlgItemText(right.type, Trim(second != 0 ? current : Before(current, L':')));
    CWnd* head = GetDlgItem(IDC_HEAD_TYPE);
    CWnd* text = GetDlgItem(IDC_TEXT1);
    if (head && text) {
        CRect headRect;
        CRect textRect;
        head->GetWindowRect(&headRect);
        text->GetWindowRect(&textRect);
        ScreenToClient(&headRect);
        ScreenToClient(&textRect);
        // The results of PlaceAt are not used, so these two texts do not count toward the height
        // ShowRow returns.
        PlaceAt(left.type, headRect.left, top, headRect.Width());
        PlaceAt(right.type, textRect.left, top, textRect.Width());
    }
}

void CTapOffGroupsDlg::ShowWideType(const CLinearTapOffUnit& unit, int& top)
{
    std::wstring poles = unit.type2 == L"L1+N" ? std::wstring(L"L+N") : unit.type2;
    const std::wstring separator = L" " + AfxLoadString(31035) + L" ";
    // The search resumes behind the inserted separator, so a slash inside message 31035 is not
    // replaced again and the loop ends.
    for (std::size_t at = poles.find(L'/'); at != std::wstring::npos; at = poles.find(L'/', at + separator.size()))
        poles.replace(at, 1, separator);
    SetDlgItemText(IDC_WIDE_TEXT, poles);
    CWnd* quantity = GetDlgItem(Rows()[0].quantity);
    CRect rect;
    if (quantity)
        quantity->GetWindowRect(&rect);
    top += 3 * (rect.Height() + kUnitsGap);
    top = Place(IDC_WIDE_TEXT, top);
}

bool CTapOffGroupsDlg::TakeRows()
{
    // Quantities are collected apart and copied to the units only after the whole exchange has
    // succeeded, so one bad entry leaves m_units as it was.
    std::array<int, kRows> quantities{};
    const bool done = CDataExchange::Run(this, true, [&](CDataExchange* dx) {
        for (std::size_t i = 0; i < kRows; ++i)
            if (m_shown[i] >= 0) {
                DDX_Text(dx, Rows()[i].quantity, quantities[i]);
                DDV_MinMaxInt(dx, quantities[i], 0, 1000);
            }
    });
    if (!done)
        return false;
    for (std::size_t i = 0; i < kRows; ++i)
        if (const int u = m_shown[i]; u >= 0)
            m_units[static_cast<std::size_t>(u)].quantity = quantities[i];
    return true;
}

void CTapOffGroupsDlg::OnVariant(int row)
{
    const int u = m_shown[static_cast<std::size_t>(row)];
    if (u < 0)
        return;
    CLinearTapOffUnit& unit = m_units[static_cast<std::size_t>(u)];
    if (!TwoVariants(unit))
        return;
    // The box is read as it stood before the click and then set here, which needs a check box that
    // does not toggle itself; with one that does, this would turn the click back.
    unit.variant = IsDlgButtonChecked(Rows()[static_cast<std::size_t>(row)].variant) == BST_CHECKED ? 0 : 1;
    const RowIds& ids = Rows()[static_cast<std::size_t>(row)];
    CheckDlgButton(ids.variant, unit.variant == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(ids.variant, unit.variant == 1 ? unit.ip2 : unit.ip1);
    if (m_nSubList != 7 && m_nSubList != 10)
        SetDlgItemText(ids.rating, unit.rating + (m_nSubList == 0 ? L"" : L" A"));
    if (m_nSubList != 10) {
        const std::wstring type = ExpandMessage(unit.variant == 1 ? unit.type2 : unit.type1);
        SetDlgItemText(ids.type, type.empty() ? L" " : type);
    }
}

void CTapOffGroupsDlg::OnKindChange()
{
    auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(IDC_KIND));
    if (!kinds)
        return;
    // The typed quantities have to be taken while m_shown still describes the old kind, as
    // ShowKind refills the same controls. On a bad entry the combo goes back to the previous kind.
    if (!TakeRows()) {
        kinds->SetCurSel(m_nKindIndex);
        return;
    }
    m_nKindIndex = kinds->GetCurSel();
    ShowKind(static_cast<int>(kinds->GetItemData(m_nKindIndex)));
}
