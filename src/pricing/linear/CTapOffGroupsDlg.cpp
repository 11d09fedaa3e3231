// The tap-off groups dialog: its layout helpers, the option modes 0 to 7
// and OK. The group modes 20 to 24 are in CTapOffGroupsDlgUnits.cpp.
#include "pricing/linear/CTapOffGroupsDlg.h"

#include "app/LanguageWindows.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/LinearRanges.h"

#include <algorithm>

namespace {

constexpr int kGap = 4;

// The mounting heights of mode 6: the text in metres and the value of the
// low byte of slot 24.
struct CHeight {
    const wchar_t* text;
    int value;
};
// Values are tenths of a metre, cut down: 1.35 is stored as 13. Entry i belongs to the radio
// kRadios[i], both when the dialog is filled and when it is read, so the order here must match the
// controls.
constexpr std::array<CHeight, 6> kHeights = {{{L"1.20", 12}, {L"1.35", 13}, {L"1.50", 15}, {L"2.40", 24},
                                               {L"2.70", 27}, {L"3", 30}}};

// The radio values of modes 4 and 5 (low byte of slot 24) and their texts.
struct CRadioChoice {
    UINT text;
    int value;
};
// Text 31111 with value 10 is second in one table and first in the other order elsewhere, so a
// radio's meaning depends on the mode and must be looked up by index in the right table.
constexpr std::array<CRadioChoice, 2> kMode4 = {{{31111, 10}, {31112, 5}}};
constexpr std::array<CRadioChoice, 2> kMode5 = {{{31126, 15}, {31111, 10}}};

// The checks of modes 0 to 2: control, text and slot (mode 2 the downstream slots).
struct CCheckRow {
    // Modes 0 and 1 use the upstream slot, mode 2 the downstream one. A slot of -1 means the check
    // does not exist on that side.
    int id;
    UINT text;
    int upstreamSlot;
    int downstreamSlot;
};
constexpr std::array<CCheckRow, 4> kCheckRows = {{{1291, 31049, 20, 23},
                                                  {1292, 31048, 19, 22},
                                                  {1294, 31122, 26, -1},
                                                  {1297, 31047, 18, 21}}};

bool IsGroupMode(int mode) { return mode >= 20 && mode <= 24; }

} // namespace

const std::array<CTapOffGroupsDlg::RowIds, CTapOffGroupsDlg::kRows>& CTapOffGroupsDlg::Rows()
{
    static const std::array<RowIds, kRows> rows = {{{1235, 1316, 1310, 1266, 1233, 1234},
                                                     {1232, 1317, 1311, 1267, 1230, 1231},
                                                     {1241, 1318, 1312, 1268, 1239, 1240},
                                                     {1247, 1319, 1313, 1269, 1245, 1246},
                                                     {1238, 1320, 1314, 1270, 1236, 1237},
                                                     {1244, 1321, 1315, 1271, 1242, 1243},
                                                     {1304, 1322, 1325, 1272, 1302, 1303},
                                                     {1307, 1323, 1326, 1273, 1305, 1306},
                                                     {1309, 1329, 1327, 1274, 1251, 1252},
                                                     {1331, 1330, 1328, 1277, 1248, 1249}}};
    return rows;
}

CTapOffGroupsDlg::CTapOffGroupsDlg(CLinearFormModel& model, int mode, CWnd* parent)
    : CDialog(IDD, parent), m_model(model), m_nMode(mode)
{
    for (int id : kChecks)
        MapCommand(static_cast<UINT>(id), [this, id] { OnCheck(id); });
    for (int id : kRadios)
        MapCommand(static_cast<UINT>(id), [this, id] { OnRadio(id); });
    for (int i = 0; i < kRows; ++i)
        MapCommand(static_cast<UINT>(Rows()[static_cast<std::size_t>(i)].variant), [this, i] { OnVariant(i); });
    MapControl(CBN_SELCHANGE, IDC_KIND, [this] { OnKindChange(); });
    m_shown.fill(-1);
}

// Kind 12 can come only from lighting units on a family 3 line; the clamp keeps a line's own range
// from reaching it.
int CTapOffGroupsDlg::RangeKindOf(const CLinearLine& line)
{
    if (line.m_nFamily == 3 && line.Slot(CLinearLine::kSlotLightingUnits) > 0)
        return 12;
    return std::clamp(line.m_nRange, 0, 11);
}

CLinearLine& CTapOffGroupsDlg::Line()
{
    return m_model.Line(std::clamp(m_model.m_nCurLine, 0, CLinearFormModel::kMaxLines));
}

// --- layout -------------------------------------------------------------------------------------

void CTapOffGroupsDlg::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Moves a control to a height, keeping its left edge and size, and returns the top for the next
// one. A missing control returns the same top, so the layout closes up over it. A control placed
// with show false still takes up its height.
int CTapOffGroupsDlg::Place(int id, int top, bool show)
{
    CWnd* item = GetDlgItem(id);
    if (!item)
        return top;
    CRect rect;
    item->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, but a child window is moved in those of its parent.
    ScreenToClient(&rect);
    item->MoveWindow(rect.left, top, rect.Width(), rect.Height());
    item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    return top + rect.Height() + kGap;
}

int CTapOffGroupsDlg::PlaceAt(int id, int left, int top, int width)
{
    CWnd* item = GetDlgItem(id);
    if (!item)
        return top;
    CRect rect;
    item->GetWindowRect(&rect);
    ScreenToClient(&rect);
    item->MoveWindow(left, top, width, rect.Height());
    item->ShowWindow(SW_SHOW);
    return top + rect.Height() + kGap;
}

// The layouts start with these controls hidden and show what their mode needs. ApplyOptions
// depends on this: a check that was never placed stays hidden, and its slot is then left alone.
void CTapOffGroupsDlg::HideAll()
{
    for (const RowIds& row : Rows())
        for (int id : {row.rating, row.ip54, row.variant, row.type, row.quantity, row.spin})
            ShowItem(id, false);
    for (int id : kChecks)
        ShowItem(id, false);
    for (int id : kRadios)
        ShowItem(id, false);
    for (int id : {IDC_KIND, IDC_HEAD_RATING, IDC_HEAD_IP, IDC_HEAD_TYPE, IDC_SEPARATOR, IDC_COUNT, IDC_COUNT_SPIN,
                   IDC_COUNT_TEXT, IDC_WIDE_TEXT, IDC_NOTE, IDC_TEXT1, 1293, 1295, 1298})
        ShowItem(id, false);
}

void CTapOffGroupsDlg::FinishLayout(int top)
{
    // Both buttons get the same top and keep their own left edges, so they stay on one row.
    const int buttons = Place(IDOK, top + kGap);
    Place(IDCANCEL, top + kGap);
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    // The dialog keeps the largest height its layouts reached.
    m_nMaxHeight = std::max(m_nMaxHeight, buttons + kGap + (window.Height() - client.Height()));
    // The height adds the frame to the client height needed. If Place returned 200, the window is
    // 330 high and its client area 300, the result is 200 + 4 + 30 = 234, unless an earlier layout
    // was higher.
    SetWindowPos(nullptr, 0, 0, window.Width(), m_nMaxHeight, SWP_NOMOVE | SWP_NOZORDER);
}

// --- opening ----------------------------------------------------------------------------------------

bool CTapOffGroupsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const RowIds& row : Rows())
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(row.spin))) {
            // The upper limit of 1000 fits the ten quantity bits of a slot value, which hold up to
            // 1023.
            spin->SetRange(0, 1000);
            spin->SetBuddy(GetDlgItem(row.quantity));
        }
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_COUNT_SPIN))) {
        spin->SetRange(0, 1000);
        spin->SetBuddy(GetDlgItem(IDC_COUNT));
    }
    // The range kind, IP54 flag, no-type text and offered options must be ready before the layout
    // is built; PlaceCheck, for one, reads m_offered.
    const CLinearLine& line = Line();
    m_nRangeKind = RangeKindOf(line);
    m_bIP54 = line.m_nIP == 54;
    m_strNoType = AfxLoadString(32180);
    // The copy takes as many entries as m_offered holds, so an option row must be at least that
    // long. A null row leaves m_offered as it was.
    if (const int* row = m_model.GetOptionRow(1, line.m_nFamily))
        std::copy(row, row + m_offered.size(), m_offered.begin());
    HideAll();
    // An unknown mode makes InitOptions return false, and the dialog then ends as if cancelled.
    const bool ok = IsGroupMode(m_nMode) ? InitGroup() : InitOptions();
    if (!ok) {
        EndDialog(IDCANCEL);
        return true;
    }
    ApplyLanguageFont(this);
    return true;
}

bool CTapOffGroupsDlg::InitOptions()
{
    const CLinearLine& line = Line();
    int top = kGap * 2;
    UINT title = 0;
    switch (m_nMode) {
    case 0:
    case 1:
    case 2:
        title = 31046;
        // Three filters apply before PlaceCheck tests what the family offers: no slot on this
        // side, 1294 outside range JHF, and 1297 in mode 0 for JHF. Mode 0 on a JHF line thus
        // leaves slots 20, 19 and 26, while mode 2 leaves 23, 22 and 21.
        for (const CCheckRow& row : kCheckRows) {
            const int slot = m_nMode == 2 ? row.downstreamSlot : row.upstreamSlot;
            if (slot < 0 || (row.id == 1294 && line.m_nRange != kRangeJHF) ||
                (row.id == 1297 && m_nMode == 0 && line.m_nRange == kRangeJHF))
                continue;
            PlaceCheck(row.id, row.text, slot, top);
        }
        break;
    case 3: {
        title = 31108;
        SetDlgItemText(IDC_COUNT_TEXT, AfxLoadString(31108));
        // An unused slot can hold -1, which the unsigned cast would turn into a huge number.
        SetDlgItemInt(IDC_COUNT, static_cast<UINT>(std::max(0, line.Slot(CLinearLine::kSlotPlusFloors))));
        // Only the edit field advances top, so text, spin button and field share one row, with the
        // text two pixels lower.
        Place(IDC_COUNT_TEXT, top + 2);
        Place(IDC_COUNT_SPIN, top);
        top = Place(IDC_COUNT, top);
        break;
    }
    case 4:
    case 5: {
        title = 31113;
        // The choice is kept in the low byte alone. A slot of -1 reads as 255, which matches no
        // entry, so no radio is switched on.
        const int low = line.Slot(CLinearLine::kSlotChoice) & 0xFF;
        const auto& choices = m_nMode == 4 ? kMode4 : kMode5;
        for (std::size_t i = 0; i < choices.size(); ++i)
            PlaceRadio(kRadios[i], AfxLoadString(choices[i].text), low == choices[i].value, top);
        break;
    }
    case 6: {
        title = 31113;
        const int low = line.Slot(CLinearLine::kSlotChoice) & 0xFF;
        for (std::size_t i = 0; i < kHeights.size(); ++i) {
            // The table text has a point; the user sees the decimal sign held in m_chDecimal.
            std::wstring height = kHeights[i].text;
            std::replace(height.begin(), height.end(), L'.', m_chDecimal);
            PlaceRadio(kRadios[i], AfxFormatStrings(AfxLoadString(32202), {height}), low == kHeights[i].value, top);
        }
        break;
    }
    case 7:
        title = 2704;
        // The two conditions are opposites, so one radio is on whatever the slot holds, including
        // -1.
        PlaceRadio(1332, AfxLoadString(31138), line.Slot(4) > 0, top);
        PlaceRadio(1333, AfxLoadString(31139), line.Slot(4) <= 0, top);
        break;
    default:
        return false;
    }
    SetWindowText(AfxLoadString(title));
    FinishLayout(top);
    return true;
}

void CTapOffGroupsDlg::PlaceCheck(int id, UINT text, int slot, int& top)
{
    // An option the family does not offer is neither shown nor given space, since top is left
    // unchanged.
    if (slot < 0 || slot >= static_cast<int>(m_offered.size()) || m_offered[static_cast<std::size_t>(slot)] <= 0)
        return;
    SetDlgItemText(id, AfxLoadString(text));
    CheckDlgButton(id, Line().Slot(slot) > 0 ? BST_CHECKED : BST_UNCHECKED);
    top = Place(id, top);
}

void CTapOffGroupsDlg::PlaceRadio(int id, const std::wstring& text, bool on, int& top)
{
    SetDlgItemText(id, text);
    CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
    top = Place(id, top);
}

// Switching on 1291, 1292 or 1294 clears the other two, while switching one off touches nothing
// else, so none of them need be set. 1297 takes no part and can go with any of them.
void CTapOffGroupsDlg::OnCheck(int id)
{
    // The new state is the opposite of the present one, because the handler does the toggling
    // itself. A Windows auto check box flips before its click command arrives and would be turned
    // back here.
    const bool checked = IsDlgButtonChecked(id) != BST_CHECKED;
    CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
    // Lugs, flanges and the busbar connection exclude one another.
    if (checked && id != 1297)
        for (int other : {1291, 1292, 1294})
            if (other != id)
                CheckDlgButton(other, BST_UNCHECKED);
}

void CTapOffGroupsDlg::OnRadio(int id)
{
    // The states are set by hand over the whole list, so exactly the clicked radio stays on
    // without relying on the control groups.
    for (int radio : kRadios)
        CheckDlgButton(radio, radio == id ? BST_CHECKED : BST_UNCHECKED);
}

// Copies the controls of the option modes into the current line. False comes just from mode 3,
// when the count is rejected, and in that case no slot has been changed.
bool CTapOffGroupsDlg::ApplyOptions()
{
    CLinearLine& line = Line();
    auto& slots = line.m_aSlots;
    auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
    // Gives the index of the first radio that is on among the first count, or -1 when none is.
    auto chosen = [&](std::size_t count) -> int {
        for (std::size_t i = 0; i < count; ++i)
            if (checked(kRadios[i]))
                return static_cast<int>(i);
        return -1;
    };
    // The upper bits of the slot are kept: 0x0A1E with value 12 becomes 0x0A0C.
    auto setLowByte = [&](int value) {
        slots[CLinearLine::kSlotChoice] = (slots[CLinearLine::kSlotChoice] & ~0xFF) | (value & 0xFF);
    };
    switch (m_nMode) {
    case 0:
    case 1:
    case 2:
        for (const CCheckRow& row : kCheckRows) {
            const CWnd* box = GetDlgItem(row.id);
            const int slot = m_nMode == 2 ? row.downstreamSlot : row.upstreamSlot;
            // A hidden check was not offered for this line, so its slot must keep its value
            // instead of being cleared.
            if (slot >= 0 && box && box->IsWindowVisible())
                slots[static_cast<std::size_t>(slot)] = checked(row.id) ? 1 : 0;
        }
        break;
    case 3: {
        int count = 0;
        // Run with true moves the text into count and checks it; a text that is no number or lies
        // outside 0 to 1000 gives false, and OnOK keeps the dialog open.
        const bool done = CDataExchange::Run(this, true, [&](CDataExchange* dx) {
            DDX_Text(dx, IDC_COUNT, count);
            DDV_MinMaxInt(dx, count, 0, 1000);
        });
        if (!done)
            return false;
        slots[CLinearLine::kSlotPlusFloors] = count;
        break;
    }
    case 4:
    case 5: {
        const auto& choices = m_nMode == 4 ? kMode4 : kMode5;
        // With no radio on, the stored choice stays as it is, unlike mode 6.
        if (const int i = chosen(choices.size()); i >= 0)
            setLowByte(choices[static_cast<std::size_t>(i)].value);
        break;
    }
    case 6: {
        // Here no radio on writes 0, so a height that matched no entry is cleared by OK.
        const int i = chosen(kHeights.size());
        setLowByte(i >= 0 ? kHeights[static_cast<std::size_t>(i)].value : 0);
        break;
    }
    case 7:
        slots[4] = checked(1332) ? 1 : 0;
        break;
    default:
        break;
    }
    return true;
}

// --- OK ------------------------------------------------------------------------------------------------

void CTapOffGroupsDlg::OnOK()
{
    if (IsGroupMode(m_nMode)) {
        // A quantity out of 0 to 1000 keeps the dialog open with the range message.
        if (!TakeRows())
            return;
        CLinearLine& line = Line();
        // A row with quantity 0 writes -1 and so empties its slot. Slots without a row in m_units
        // are not touched, which leaves the other groups of the line intact.
        for (const CLinearTapOffUnit& unit : m_units)
            line.m_aSlots[static_cast<std::size_t>(unit.slot)] =
                CLinearTapOffUnits::SlotValue(unit, m_nGroup, m_nRangeKind, m_bIP54, m_strNoType);
    } else if (!ApplyOptions()) {
        return;
    }
    EndDialog(IDOK);
}
