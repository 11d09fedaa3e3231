// The fields of the lighting wizard: where each page puts them, their
// validation and display, and the preset lists.

#include "pricing/reference/CLightingCalcDlg.h"

#include "services/CLanguageUi.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "pricing/reference/LightingText.h"

#include <algorithm>
#include <limits>

namespace {

// Message shown when page 2 is left forwards with no luminaire selected.
constexpr UINT kNoLuminaire = 32339;
// The largest value a 32-bit field holds. Given as a maximum, it also tells ReadFieldValue to
// leave the bounds out of its message.
constexpr std::int64_t kNoLimit = std::numeric_limits<int>::max();

// The controls that pages place, label, show and hide.
constexpr int kPageControls[] = {
    1501, 1503, 1504, 1700, 1701, 1702, 1703, 1704, 1705, 1706, 1707, 1708, 1709, 1710, 1532, 1164,
    1494, 1495, 1539, 1545, 1546, 1496, 1547, 1548, 1549, 1550, 1555, 1443, 1556, 1167, 1557, 1560,
    1168, 1497, 1498, 1567, 1569, 1325, 1571, 1453};

// The fields that always show two decimals.
constexpr int kTwoDecimals[] = {1532, 1164, 1494, 1495, 1497, 1498, 1567, 1569};

// One control on one page, with its label text if it has one. A control may have a row for several
// pages: 1164 is the width at (270, 53) on page 1 and the illuminance at (230, 39) on page 3. Each
// control placed here must also stand in kPageControls, or it would stay visible when the page
// changes.
struct PagePlacement {
    int page;
    int control;
    int x, y, cx, cy;
    UINT text;
};

// Positions in dialog units; text 0 keeps the control's own.
constexpr PagePlacement kPlacements[] = {
    {1, 1501, 126, 26, 246, 10, 32322}, {1, 1700, 126, 41, 140, 8, 32323}, {1, 1532, 270, 39, 50, 12, 0},
    {1, 1701, 126, 55, 140, 8, 32324},  {1, 1164, 270, 53, 50, 12, 0},    {1, 1702, 126, 69, 140, 8, 32325},
    {1, 1494, 270, 67, 50, 12, 0},      {1, 1703, 126, 83, 140, 8, 32326}, {1, 1495, 270, 81, 50, 12, 0},
    {1, 1503, 126, 100, 246, 10, 32327}, {1, 1704, 126, 115, 100, 8, 32328}, {1, 1539, 230, 113, 42, 12, 0},
    {1, 1547, 276, 113, 96, 12, 0},     {1, 1705, 126, 131, 100, 8, 32329}, {1, 1545, 230, 129, 42, 12, 0},
    {1, 1548, 276, 129, 96, 12, 0},     {1, 1706, 126, 147, 100, 8, 32330}, {1, 1546, 230, 145, 42, 12, 0},
    {1, 1549, 276, 145, 96, 12, 0},     {1, 1504, 126, 166, 246, 10, 32331}, {1, 1707, 126, 181, 100, 8, 32332},
    {1, 1496, 230, 179, 42, 12, 0},     {1, 1550, 276, 179, 96, 12, 0},
    // The luminaire; its details are shown by the luminaire's reading.
    {2, 1501, 126, 26, 246, 10, 32334}, {2, 1701, 126, 41, 140, 8, 32335}, {2, 1164, 270, 39, 50, 12, 0},
    {2, 1503, 126, 58, 246, 10, 32337}, {2, 1708, 126, 74, 60, 8, 32338},  {2, 1547, 190, 72, 182, 12, 0},
    {2, 1707, 126, 91, 140, 8, 32345},  {2, 1496, 270, 89, 50, 12, 0},
    // The illuminance.
    {3, 1501, 126, 26, 246, 10, 32347}, {3, 1701, 126, 41, 100, 8, 32348}, {3, 1164, 230, 39, 42, 12, 0},
    {3, 1547, 276, 39, 96, 12, 0},
    // The result.
    {4, 1501, 126, 26, 246, 10, 32347}, {4, 1701, 126, 41, 100, 8, 32348}, {4, 1164, 230, 39, 42, 12, 0},
    {4, 1547, 276, 39, 96, 12, 0},      {4, 1503, 126, 58, 246, 10, 32350}, {4, 1704, 126, 73, 100, 8, 32355},
    {4, 1539, 230, 71, 42, 12, 0},      {4, 1709, 278, 88, 48, 8, 32353},  {4, 1710, 328, 88, 48, 8, 32354},
    {4, 1705, 126, 101, 100, 8, 32351}, {4, 1545, 230, 99, 42, 12, 0},     {4, 1497, 278, 99, 44, 12, 0},
    {4, 1498, 328, 99, 44, 12, 0},      {4, 1706, 126, 117, 100, 8, 32352}, {4, 1546, 230, 115, 42, 12, 0},
    {4, 1567, 278, 115, 44, 12, 0},     {4, 1569, 328, 115, 44, 12, 0},    {4, 1707, 126, 133, 100, 8, 32359},
    {4, 1496, 230, 131, 42, 12, 0},     {4, 1325, 126, 150, 246, 10, 0},   {4, 1571, 126, 164, 120, 70, 0},
    {4, 1453, 8, 242, 80, 14, 0},
};

} // namespace

// Clears the whole dialog area before a page is laid out, so that PlaceControls only has to show
// what the new page uses.
void CLightingCalcDlg::HidePageControls()
{
    ShowItem(IDC_HEADING, false);
    for (int id : kPageControls)
        ShowItem(id, false);
}

// Lays out one page from its rows in kPlacements. It shows controls but hides none, so a page
// change must call HidePageControls first. Entry 0 of the headings is a filler that makes the page
// number the index, and the clamp keeps that index within 1 to 4.
void CLightingCalcDlg::PlaceControls(int page)
{
    static constexpr std::array<UINT, 5> kHeadings = {0, 32321, 32333, 32346, 32349};
    SetDlgItemText(IDC_HEADING, AfxLoadString(kHeadings[static_cast<std::size_t>(std::clamp(page, 1, 4))]));
    ShowItem(IDC_HEADING, true);
    for (const PagePlacement& placement : kPlacements) {
        if (placement.page != page)
            continue;
        CWnd* control = GetDlgItem(placement.control);
        if (!control)
            continue;
        CRect rect(placement.x, placement.y, placement.x + placement.cx, placement.y + placement.cy);
        // The table is in dialog units; MapDialogRect turns them into pixels for the dialog's
        // font.
        MapDialogRect(&rect);
        // A combo box keeps its own height.
        if (dynamic_cast<CComboBox*>(control)) {
            // Only the height of the screen rectangle is used, so it needs no conversion to client
            // coordinates.
            CRect own;
            control->GetWindowRect(&own);
            rect.bottom = rect.top + own.Height();
        }
        control->MoveWindow(rect);
        if (placement.text != 0)
            control->SetWindowText(AfxLoadString(placement.text));
        control->ShowWindow(SW_SHOW);
    }
    // The result page shows the illuminance it counted for, not for editing.
    EnableItem(IDC_WIDTH, page != 4);
    EnableItem(IDC_LIST1, page != 4);
    // The same field is an input on pages 1 and 2, so the read-only state has to be taken off
    // again on every page but the result.
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_MAINTENANCE)))
        edit->SetReadOnly(page == 4);
    // The luminaire's details have no rows in the table and were hidden with the other page
    // controls, so the selected luminaire is read again to bring them back.
    if (page == 2)
        SelectLuminaire(false);
}

// Works through the 64-bit version for the members kept as int. The value starts as the member's
// own, so refused input leaves the member unchanged, and the clamp keeps the narrowing within the
// range of int.
int CLightingCalcDlg::ReadFieldValue(int control, int& member, std::int64_t minimum, std::int64_t maximum, char kind)
{
    std::int64_t value = member;
    const int result = ReadFieldValue(control, value, minimum, maximum, kind);
    member = static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
    return result;
}

// Reads, checks and rewrites one field; the member changes only when the value is accepted. Kind
// 'f' works in thousandths of the displayed unit, so bounds of 1000 and 1000000 mean 1 m to 1 km.
// A maximum below the minimum stands for no limit. Returns 0 only after a message has been shown.
int CLightingCalcDlg::ReadFieldValue(int control, std::int64_t& member, std::int64_t minimum, std::int64_t maximum,
                                     char kind)
{
    const std::optional<std::int64_t> value = ParseLightingField(FieldText(control), m_chDecimal, kind);
    // No limit still keeps a value inside the 32-bit fields.
    const bool inRange = value && (maximum < minimum ? *value >= 0 && *value <= kNoLimit
                                                     : *value >= minimum && *value <= maximum);
    if (inRange) {
        member = *value;
        WriteFieldValue(control, *value, kind);
        return 1;
    }
    // With messages off a bad field still counts as accepted. The member keeps its old value, and
    // the caller's chain of && goes on to read the remaining fields.
    if (!m_bMessages)
        return 1;
    std::wstring text;
    if (maximum < minimum || maximum == kNoLimit)
        text = AfxLoadString(AFX_IDP_PARSE_REAL);
    else
        text = AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_REAL_RANGE),
                                {FormatLightingBound(minimum, kind, m_chDecimal),
                                 FormatLightingBound(maximum, kind, m_chDecimal)});
    theLanguageUi.MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    // Takes the user back to the refused field. The text is selected only in a plain edit control;
    // a combo box just gets the focus.
    if (CWnd* field = GetDlgItem(control)) {
        field->SetFocus();
        if (auto* edit = dynamic_cast<CEdit*>(field))
            edit->SetSel(0, -1);
    }
    return 0;
}

// Two decimals are forced only for kind 'f' in the listed controls. The width field therefore
// shows a length with two decimals but the illuminance, written as 'd', with none, and the
// maintenance factor 800 appears as 0.8. The flag is cleared at the end whatever it was before, so
// a caller cannot hold it set across this call.
void CLightingCalcDlg::WriteFieldValue(int control, std::int64_t value, char kind)
{
    const bool twoDecimals = kind == 'f' && std::find(std::begin(kTwoDecimals), std::end(kTwoDecimals), control) !=
                                                std::end(kTwoDecimals);
    m_bUpdating = true;
    SetDlgItemText(control, FormatLightingField(value, kind, m_chDecimal, twoDecimals));
    m_bUpdating = false;
}

// Moves values between the controls and the members: mode 0 from the current page into the
// members, modes 1 to 3 from the members into that page. The messages setting applies to this call
// only and is put back at the end, so no branch may return early.
int CLightingCalcDlg::ExchangePage(int mode, bool messages)
{
    const bool previous = m_bMessages;
    m_bMessages = messages;
    int accepted = 1;
    auto list = [this](int id) { return dynamic_cast<CComboBox*>(GetDlgItem(id)); };
    auto select = [&](int id, int index) {
        if (CComboBox* combo = list(id))
            combo->SetCurSel(index);
    };
    if (mode == 0 && m_nPage == 1) {
        CLightingRoom& r = m_room;
        // The order counts: && stops at the first refused field, and the height must be stored
        // before the plane's limit is taken from it. A height of 2500 mm allows a plane from 0 to
        // 2400 mm. Fields accepted before a refused one stay stored.
        accepted = ReadFieldValue(IDC_LENGTH, r.m_nLength, 1000, 1000000, 'f') &&
                   ReadFieldValue(IDC_WIDTH, r.m_nWidth, 1000, 1000000, 'f') &&
                   ReadFieldValue(IDC_HEIGHT, r.m_nHeight, 1000, 100000, 'f') &&
                   ReadFieldValue(IDC_PLANE, r.m_nPlaneHeight, 0, std::int64_t{r.m_nHeight} - 100, 'f') &&
                   ReadFieldValue(IDC_CEILING, r.m_nCeiling, 0, 99, 'd') &&
                   ReadFieldValue(IDC_WALL, r.m_nWall, 0, 99, 'd') &&
                   ReadFieldValue(IDC_FLOOR, r.m_nFloor, 0, 99, 'd') &&
                   ReadFieldValue(IDC_MAINTENANCE, r.m_nMaintenance, 100, 1000, 'f');
        // The selections are remembered because the first list is refilled for other pages. The
        // loop relies on the four list ids being consecutive.
        if (accepted)
            for (std::size_t i = 0; i < m_nPreset.size(); ++i)
                if (CComboBox* combo = list(IDC_LIST1 + static_cast<int>(i)))
                    m_nPreset[i] = combo->GetCurSel();
    } else if (mode == 0 && m_nPage == 2) {
        // Keeps the luminaire at least 100 mm above the working plane: a height of 3000 and a
        // plane at 800 allow a suspension of up to 2100 mm. The page 1 limits ensure that this
        // maximum is not below 0.
        accepted = ReadFieldValue(IDC_WIDTH, m_room.m_nSuspension, 0,
                                  std::int64_t{m_room.m_nHeight} - m_room.m_nPlaneHeight - 100, 'f');
        if (accepted) {
            const CComboBox* luminaires = list(IDC_LIST1);
            m_nLuminaire = luminaires ? luminaires->GetCurSel() : -1;
            if (m_nLuminaire < 0) {
                if (messages)
                    theLanguageUi.MessageBoxId(kNoLuminaire, MB_OK | MB_ICONEXCLAMATION);
                accepted = 0;
            }
        }
        // The flux is read last, as it belongs to the chosen luminaire, and a value typed by the
        // user replaces the one held in m_luminaire.
        accepted = accepted && ReadFieldValue(IDC_MAINTENANCE, m_luminaire.m_nFlux, 1, 100000, 'd');
    } else if (mode == 0 && m_nPage == 3) {
        accepted = ReadFieldValue(IDC_WIDTH, m_nIlluminance, 1, kNoLimit, 'd');
        if (accepted) {
            if (const CComboBox* activities = list(IDC_LIST1))
                m_nActivity = activities->GetCurSel();
            // Messages are on only when the user moves forward, so going back from page 3 stores
            // the illuminance without counting.
            if (messages)
                Compute(1 | 2);
        }
    } else if (mode == 1) {
        WriteFieldValue(IDC_LENGTH, m_room.m_nLength, 'f');
        WriteFieldValue(IDC_WIDTH, m_room.m_nWidth, 'f');
        WriteFieldValue(IDC_HEIGHT, m_room.m_nHeight, 'f');
        WriteFieldValue(IDC_PLANE, m_room.m_nPlaneHeight, 'f');
        // The result page used the three reflectance boxes for its counts, and pages 2 and 3 used
        // the first list, so their entries are rebuilt. The preset selections come last because
        // refilling a list drops its selection.
        FillPresetLists(1);
        WriteFieldValue(IDC_CEILING, m_room.m_nCeiling, 'd');
        WriteFieldValue(IDC_WALL, m_room.m_nWall, 'd');
        WriteFieldValue(IDC_FLOOR, m_room.m_nFloor, 'd');
        WriteFieldValue(IDC_MAINTENANCE, m_room.m_nMaintenance, 'f');
        for (std::size_t i = 0; i < m_nPreset.size(); ++i)
            select(IDC_LIST1 + static_cast<int>(i), m_nPreset[i]);
    } else if (mode == 2) {
        WriteFieldValue(IDC_WIDTH, m_room.m_nSuspension, 'f');
        FillLuminaireList();
        select(IDC_LIST1, m_nLuminaire);
        SelectLuminaire(false);
    } else if (mode == 3) {
        // An illuminance of 0 means that none has been given yet; the field is then left empty.
        if (m_nIlluminance >= 1) {
            WriteFieldValue(IDC_WIDTH, m_nIlluminance, 'd');
        } else {
            m_bUpdating = true;
            SetDlgItemText(IDC_WIDTH, L"");
            m_bUpdating = false;
        }
        FillPresetLists(5);
        select(IDC_LIST1, m_nActivity);
        Compute(1 | 2);
    }
    m_bMessages = previous;
    return accepted;
}

// Fills the fixed reflectance choices and the preset lists read from string resources. Page 1
// needs only its first list again, because lists 2 to 4 are not used for anything else.
void CLightingCalcDlg::FillPresetLists(int which)
{
    auto fill = [this](int id, std::initializer_list<const wchar_t*> values) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            m_bUpdating = true;
            // ResetContent also empties the edit part of a combo box, so the text is saved before
            // it and restored after the entries are added.
            const std::wstring text = combo->GetWindowText();
            combo->ResetContent();
            for (const wchar_t* value : values)
                combo->AddString(value);
            combo->SetWindowText(text);
            m_bUpdating = false;
        }
    };
    if (which == 0 || which == 1) {
        fill(IDC_CEILING, {L"80", L"70", L"50", L"30"});
        fill(IDC_WALL, {L"70", L"50", L"30", L"10"});
        fill(IDC_FLOOR, {L"30", L"20", L"10"});
    }
    struct Range {
        UINT first, last;
        int list;
        int minimum, maximum;
    };
    static constexpr Range kRanges[] = {{32361, 32365, IDC_LIST1, 0, 99},
                                        {32366, 32370, IDC_LIST2, 0, 99},
                                        {32371, 32375, IDC_LIST3, 0, 99},
                                        {32376, 32380, IDC_LIST4, 0, 99},
                                        {32381, 32392, IDC_LIST1, 10, 10000}};
    for (const Range& range : kRanges) {
        // 0 takes the four page 1 ranges, 1 only the first of them, and any other value the
        // activities, which share the first list.
        const bool wanted = which == 0 ? range.first < 32381 : which == 1 ? range.first == 32361 : range.first == 32381;
        auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(range.list));
        if (!wanted || !combo)
            continue;
        combo->ResetContent();
        for (UINT id = range.first; id <= range.last; ++id) {
            // One resource string can yield several presets. The value is attached at the index
            // AddString returns, so label and value stay together even if the list sorts its
            // entries.
            for (const CLightingPreset& preset : ParseLightingPresets(AfxLoadString(id), range.minimum, range.maximum)) {
                const int index = combo->AddString(preset.m_strLabel);
                combo->SetItemData(index, static_cast<DWORD_PTR>(preset.m_nValue));
            }
        }
    }
}

// Copies the value of the selected preset into its field. Numbers 1 to 4 are the lists of page 1;
// 5 is the first list again, used for activities and aimed at the illuminance. Entry 0 of both
// tables is unused. WriteFieldValue sets m_bUpdating, which keeps OnFieldEdited from clearing the
// selection just made.
void CLightingCalcDlg::ApplyPreset(int list)
{
    static constexpr int kLists[] = {0, IDC_LIST1, IDC_LIST2, IDC_LIST3, IDC_LIST4, IDC_LIST1};
    static constexpr int kFields[] = {0, IDC_CEILING, IDC_WALL, IDC_FLOOR, IDC_MAINTENANCE, IDC_WIDTH};
    if (list < 1 || list > 5)
        return;
    const auto* combo = dynamic_cast<const CComboBox*>(GetDlgItem(kLists[list]));
    if (!combo || combo->GetCurSel() < 0)
        return;
    const int value = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
    const int field = kFields[list];
    if (list == 4)
        WriteFieldValue(field, std::int64_t{value} * 10, 'f'); // percent: 80 gives 0.8
    else
        WriteFieldValue(field, value, 'd');
    if (CWnd* control = GetDlgItem(field)) {
        control->SetFocus();
        if (auto* edit = dynamic_cast<CEdit*>(control))
            edit->SetSel(0, -1);
    }
}

// Typing a value drops the preset selected beside the field, since the two may no longer agree.
// Changes made by the program are ignored.
void CLightingCalcDlg::OnFieldEdited(int field)
{
    if (m_bUpdating)
        return;
    if (m_nPage == 4) {
        // The result page's counts change only by a choice from their lists.
        if (field >= 1 && field <= 3)
            WriteResults();
        return;
    }
    auto clear = [this](int id) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            combo->SetCurSel(-1);
    };
    // Fields 1 to 4 pair with the four lists in order, so field 4, the maintenance factor, clears
    // list 4. Field 5 is the width on page 1, which has no preset, and the illuminance on page 3,
    // where the activity is cleared.
    if (m_nPage == 1 && field >= 1 && field <= 4)
        clear(IDC_LIST1 + field - 1);
    else if (m_nPage == 3 && field == 5)
        clear(IDC_LIST1);
}
