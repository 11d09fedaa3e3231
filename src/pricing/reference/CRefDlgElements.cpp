// The line page of the reference form, element stage: the schematic of the
// line's kind with its element groups placed in zones over the results
// area, the element buttons, and the validation that computes the line.

#include "pricing/reference/CRefDlg.h"

#include "services/CLanguageUi.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/core/FrameworkText.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "pricing/reference/RefOptionText.h"
#include "pricing/reference/RefTapOffGroups.h"
#include "pricing/reference/RefTapOffRules.h"

namespace {

constexpr int kMargin = 6;

// The six zones of the schematic.
constexpr std::array<COLORREF, 6> kZoneColours = {RGB(143, 184, 144), RGB(159, 176, 239), RGB(245, 245, 245),
                                                  RGB(207, 176, 239), RGB(239, 184, 127), RGB(239, 184, 127)};

// Every control of the element stage.
constexpr std::array<int, 45> kStageControls = {
    1353, 1231, 1164, 1218, 1354, 1165, 1219, 1356, 1225, 1169, 1221, 1373, 1232, 1172, 1224,
    1357, 1226, 1170, 1222, 1369, 1227, 1370, 1361, 1200, 1363, 1202, 1365, 1204, 1367, 1266,
    1374, 1267, 1375, 1268, 1376, 1269, 1358, 1228, 1171, 1223, 1360, 1229, 1173, 1230, 1372};
constexpr std::array<int, 3> kStageExtras = {1359, 1476, 1477};
constexpr std::array<int, 7> kCategoryCaptions = {1361, 1363, 1365, 1367, 1374, 1375, 1376};
constexpr std::array<int, 7> kCategoryButtons = {1200, 1202, 1204, 1266, 1267, 1268, 1269};

// The remainder of v / 2 with the sign of v.
int Parity(int v)
{
    return v % 2;
}

bool IsSSeriesElement(int kind)
{
    return kind == kRefKindJSA || kind == kRefKindJsa || kind == kRefKindJSC;
}

} // namespace

UINT CRefDlg::SchematicPicture() const
{
    const CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    const int special = m_model.m_nSpecialMode;
    switch (line.m_nKind) {
    case kRefKindJDP: return line.m_nVariant == 10 || line.m_nVariant == 11 ? 31060 : 31004;
    case kRefKindJBA:
        if (special == 1)
            return 31032;
        if (special == 2)
            return 31035;
        return line.m_nVariant == 3 ? 31057 : 262;
    case kRefKindJBB:
        if (special == 2)
            return 31035;
        return line.m_nVariant == 3 ? 31063 : 31058;
    case kRefKindJNA: return 31005;
    case kRefKindJSA:
    case kRefKindJSC: return 31006;
    case kRefKindJsc:
    case kRefKindJsa: return 31065;
    case kRefKindJBX: return 31059;
    default: return 0;
    }
}

void CRefDlg::ShowLinePage(int show)
{
    m_bSchematic = show == 5;
    for (int id : kStageControls)
        ShowItem(id, false);
    for (int id : kStageExtras)
        ShowItem(id, false);
    ShowItem(IDC_PREVIOUS2, show == 5);
    ShowItem(IDC_NEXT2, show == 5);
    ShowItem(IDC_RESULTS, false);
    ShowItem(IDC_RESULTS, true);
    if (show != 5)
        return;
    PlaceGroups();
    if (CWnd* area = GetDlgItem(IDC_RESULTS))
        area->Invalidate();
}

void CRefDlg::PlaceControl(int zone, int control, UINT message, int placement, int enable)
{
    CWnd* item = GetDlgItem(control);
    if (!item || zone < 0 || zone >= static_cast<int>(m_zones.size()))
        return;
    Zone& z = m_zones[static_cast<std::size_t>(zone)];
    // Placement 0 starts a row with a caption; the "..." button, the
    // quantity field and its spin follow it on the same row. Placement 4
    // puts a control on the zone's title row, from its right end leftwards.
    if (placement == 0) {
        ++z.row;
        z.x = z.rect.left + kMargin;
    }
    CRect size;
    item->GetWindowRect(&size);
    const int width = placement == 0 ? m_nCaptionWidth : size.Width();
    const int height = std::min(size.Height(), m_nZoneRow - 2);
    const int row = placement == 4 ? 0 : z.row;
    if (placement == 4 && z.right == 0)
        z.right = z.rect.right - kMargin;
    const int left = placement == 4 ? z.right - width : z.x;
    item->MoveWindow(left, z.rect.top + row * m_nZoneRow + (m_nZoneRow - height) / 2, width, height);
    if (placement == 4)
        z.right -= width + 2;
    else
        z.x += width + 2;
    if (message != 0)
        item->SetWindowText(AfxLoadString(message));
    if (enable == 0)
        item->EnableWindow(true);
    else if (enable == 1 || enable < 0)
        item->EnableWindow(false);
    if (enable != 3)
        item->ShowWindow(SW_SHOW);
}

void CRefDlg::ComputeZones(const int* f)
{
    const CRefLine& line = CurLineConst();
    const int kind = line.m_nKind;
    const bool jdp = kind == kRefKindJDP;
    CRect frame;
    if (CWnd* area = GetDlgItem(IDC_RESULTS)) {
        area->GetWindowRect(&frame);
        ScreenToClient(&frame);
    }
    frame.DeflateRect(kMargin, kMargin);
    CRect button, edit, spin;
    if (CWnd* item = GetDlgItem(1231))
        item->GetWindowRect(&button);
    if (CWnd* item = GetDlgItem(1164))
        item->GetWindowRect(&edit);
    if (CWnd* item = GetDlgItem(1218))
        item->GetWindowRect(&spin);
    m_nZoneRow = std::max({edit.Height(), button.Height(), m_nRowHeight}) + 4;
    // Two zones side by side take most of the area's width; the captions
    // take what the buttons, fields and spins leave.
    const int w = std::max(frame.Width() * 12 / 25, button.Width() + edit.Width() + spin.Width() + 60);
    m_nCaptionWidth = w - button.Width() - edit.Width() - spin.Width() - 6 - 10 - kMargin;
    const int h = m_nZoneRow;
    for (Zone& z : m_zones)
        z = Zone{};
    auto on = [f](int o) { return f[o] != 0; };
    const bool lighting = line.m_nFamily == CRefFormModel::kLightingFamily;
    // Zone 0, bottom left: the feed units.
    const int bottom0 = frame.bottom - 2 * h - kMargin;
    const int rows0 = 1 + (on(0) || on(1) ? 1 : 0) + (on(2) ? 1 : 0);
    m_zones[0].rect = CRect(frame.left, bottom0 - rows0 * h, frame.left + w, bottom0);
    // Zone 1, top right: the lengths.
    const bool droit0 = (kind == kRefKindJBA || kind == kRefKindJBB) && on(8);
    const int rows1 = 2 + (droit0 ? 1 : 0) + (!jdp && (on(6) || on(7)) ? 1 : 0);
    m_zones[1].rect = CRect(frame.right - w, frame.top, frame.right, frame.top + rows1 * h);
    // Zone 2, bottom right: the extra material.
    if (f[55] != 0)
        m_zones[2].rect = CRect(frame.right - w, frame.bottom - h, frame.right, frame.bottom);
    // Zone 3, right: the tap-off categories.
    int categories = 0;
    for (int c = 1; c <= 7; ++c)
        categories += f[47 + c] > 0 ? 1 : 0;
    int bottom3 = bottom0;
    if (lighting && jdp && line.m_nVariant > 1)
        bottom3 -= h + kMargin - 1;
    if (!(lighting && kind == kRefKindJBX))
        m_zones[3].rect = CRect(frame.right - w, bottom3 - (1 + categories) * h, frame.right, bottom3);
    // Zone 4, top left: the fixings; zone 5 below it: the luminaire fixings.
    const bool fix1 = on(9) || on(10) || on(11) || on(12) || on(44);
    int width4 = w;
    int height4 = (fix1 ? 2 : 1) * h;
    if (lighting && jdp) {
        width4 += w / 4;
        height4 += h;
    }
    m_zones[4].rect = CRect(frame.left, frame.top, frame.left + width4, frame.top + height4);
    if (lighting && (on(13) || on(14) || on(15))) {
        const int top5 = m_zones[4].rect.bottom + h + kMargin;
        m_zones[5].rect = CRect(frame.left, top5, frame.left + w, top5 + 2 * h);
    }
}

void CRefDlg::PlaceGroups()
{
    CRefLine& line = CurLine();
    const int kind = line.m_nKind;
    if (!IsRefKind(kind))
        return;
    CRefConfig::OptionRow f{};
    std::copy_n(m_model.GetParamBlock(1), CRefConfig::kOptions, f.begin());
    ComputeZones(f.data());
    auto on = [&f](int o) { return f[static_cast<std::size_t>(o)] != 0; };
    auto value = [&f](int o) { return o >= 0 && o < CRefConfig::kOptions ? f[static_cast<std::size_t>(o)] : 0; };
    const bool jdp = kind == kRefKindJDP;
    const bool jbaJbb = kind == kRefKindJBA || kind == kRefKindJBB;
    const bool jsaJsc = kind == kRefKindJSA || kind == kRefKindJSC;
    auto quantity = [this, &value](int zone, int edit, int spin, int option) {
        const int v = value(option);
        PlaceControl(zone, edit, 0, 2, Parity(v));
        if (spin != 0)
            PlaceControl(zone, spin, 0, 3, Parity(v) + 2);
        if (Parity(v) > 0 && spin != 0)
            ShowItem(spin, false);
    };
    ShowGroupCounts();

    // Zone 0: the feed units.
    const bool extraFeed = (!jdp && on(28)) || ((kind == kRefKindJSA || kind == kRefKindJsa || kind == kRefKindJSC) && on(29)) ||
                           (jsaJsc && (on(30) || on(31)));
    if (on(0) || on(1) || (!jdp && (on(28) || on(29))) || (jsaJsc && (on(30) || on(31)))) {
        PlaceControl(0, 1353, 0, 0, 0);
        SetDlgItemText(1353, OptionText(6, FeedCaptionIndex(), 0));
        if ((on(0) && (on(1) || extraFeed)) || (on(1) && extraFeed))
            PlaceControl(0, 1231, 0, 1, 0);
        quantity(0, 1164, 1218, m_model.m_nFeedSel);
    }
    if (on(2)) {
        PlaceControl(0, 1354, 32015, 0, 0);
        quantity(0, 1165, 1219, 2);
    }
    // Zone 1: straight lengths, without tap-offs, fillers.
    const int last = jdp ? 8 : 5;
    int straights = 0;
    for (int o = 3; o <= last; ++o)
        straights += on(o) ? 1 : 0;
    if (straights > 0) {
        PlaceControl(1, 1356, 0, 0, 0);
        SetDlgItemText(1356, OptionText(1, m_model.m_nStraightSel - 2, 0));
        if (straights >= 2 || (IsSSeriesElement(kind) && on(8)))
            PlaceControl(1, 1225, 0, 1, 0);
        quantity(1, 1169, 1221, m_model.m_nStraightSel);
    }
    if (jbaJbb && on(8)) {
        const int spare = m_model.GroupCount(1172);
        const int straight = m_model.GroupCount(1169);
        int length = line.m_nLength;
        if (on(m_model.m_nFillerSel))
            length -= 2 * m_model.GroupCount(1170);
        if (spare != 0 || (straight >= 2 && (line.m_nNumber == 0 || length / line.m_nNumber >= 6))) {
            PlaceControl(1, 1373, 0, 0, 0);
            SetDlgItemText(1373, OptionText(1, 6, 0));
            PlaceControl(1, 1232, 0, 1, 0);
            quantity(1, 1172, 1224, 8);
        }
    }
    if (!jdp && (on(6) || on(7))) {
        PlaceControl(1, 1357, 0, 0, 0);
        SetDlgItemText(1357, OptionText(2, m_model.m_nFillerSel - 5, 0));
        const bool hidden = m_model.m_nSpecialMode == 2 && jbaJbb && m_model.m_nStraightSel == 4;
        if (!hidden)
            PlaceControl(1, 1170, 0, 2, 1);
    }
    // Zone 2: the extra material.
    if (f[55] != 0) {
        PlaceControl(2, 1369, 0, 4, 1);
        PlaceControl(2, 1227, 0, 4, 0);
        ShowExtraTotal();
    }
    // Zone 3: the tap-off categories.
    const int k = line.m_nVariant == 3 ? kRefKindCable : kind;
    const bool lighting = line.m_nFamily == CRefFormModel::kLightingFamily;
    if (kind != kRefKindJBX || !lighting) {
        if (kind != kRefKindJBX) {
            PlaceControl(3, IDC_SLOT_TOTAL, 0, 4, 3);
            ShowItem(IDC_SLOT_TOTAL, true);
            ShowSlotTotal();
        }
        if (jdp && line.m_nVariant > 1) {
            PlaceControl(3, 1267, 0, 1, 0);
            PlaceControl(3, IDC_JDP_EXTRA_COUNT, 0, 2, 1);
        }
        for (int c = 1; c <= 7; ++c) {
            if (f[static_cast<std::size_t>(47 + c)] <= 0)
                continue;
            const int caption = kCategoryCaptions[static_cast<std::size_t>(c - 1)];
            PlaceControl(3, caption, static_cast<UINT>(GetRefElementCaptionId(k, c, 0) & 0xFFFF), 0, 0);
            PlaceControl(3, kCategoryButtons[static_cast<std::size_t>(c - 1)], 0, 1, 0);
            const int word = m_model.TapOffDefaults(k)[static_cast<std::size_t>(c)];
            if (c == 1 && word > 0 &&
                !((word & 0xFFFF) == 96 && m_model.m_bSplitSlot96 && line.m_nConductors == 3) &&
                !(jdp && line.m_nVariant > 1))
                PlaceControl(3, IDC_AUTO1, 0, 2, 0);
            if (c == 2 && word > 0 && !(jdp && line.m_nVariant > 1))
                PlaceControl(3, IDC_AUTO2, 0, 2, 0);
        }
        CheckDlgButton(IDC_AUTO1, m_model.m_bAutoButton1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_AUTO2, m_model.m_bAutoButton2 ? BST_CHECKED : BST_UNCHECKED);
    }
    // Zone 4: the fixings (JDP: the cable entries and their range).
    int fixings = 0;
    for (int o : {9, 10, 11, 12, 44})
        fixings += on(o) ? 1 : 0;
    if (fixings > 0) {
        PlaceControl(4, 1358, 0, 0, 0);
        SetDlgItemText(1358, OptionText(4, m_model.m_nFixingSel - 8, line.m_aCounters[42]));
        const int choices = fixings + (jdp && m_model.m_nFixingSel > 10 ? 1 : 0) +
                            (jbaJbb && (value(42) % 2) != 0 ? 1 : 0);
        if (choices >= 2)
            PlaceControl(4, 1228, 0, 1, 0);
        quantity(4, 1171, 1223, m_model.m_nFixingSel);
        if (jdp) {
            if (m_model.m_nFixingSel == 44) {
                ShowItem(1171, false);
                ShowItem(1223, false);
            }
            PlaceControl(4, 1360, 0, 0, 0);
            SetDlgItemText(1360, OptionText(5, (line.m_aCounters[13] + 1) + 10 * (m_model.m_nFixingSel - 8), 0));
        }
    }
    // Zone 5: the luminaire fixings.
    if (lighting && !jdp && (on(13) || on(14) || on(15))) {
        PlaceControl(5, 1360, 0, 0, 0);
        SetDlgItemText(1360, OptionText(5, m_model.m_nLumFixSel - 12, 0));
        if ((on(13) ? 1 : 0) + (on(14) ? 1 : 0) + (on(15) ? 1 : 0) >= 2)
            PlaceControl(5, 1229, 0, 1, 0);
        quantity(5, 1173, 1230, m_model.m_nLumFixSel);
    }
}

void CRefDlg::DrawSchematicZones(CDC* dc)
{
    CWnd* results = GetDlgItem(IDC_RESULTS);
    if (!dc || !results)
        return;
    CRect client;
    results->GetClientRect(&client);
    CBitmap picture;
    CDC memory;
    if (picture.LoadBitmap(SchematicPicture()) && memory.CreateCompatibleDC(dc)) {
        CBitmap* old = memory.SelectObject(&picture);
        const CSize size = picture.GetSize();
        // Scaled down to fit the area when it is smaller, centred.
        double scale = std::min({1.0, static_cast<double>(client.Width()) / std::max<int>(size.cx, 1),
                                 static_cast<double>(client.Height()) / std::max<int>(size.cy, 1)});
        const int width = static_cast<int>(size.cx * scale);
        const int height = static_cast<int>(size.cy * scale);
        dc->StretchBlt(client.left + (client.Width() - width) / 2, client.top + (client.Height() - height) / 2, width,
                       height, &memory, 0, 0, size.cx, size.cy, SRCCOPY);
        memory.SelectObject(old);
    }
    // The zones were laid out in the form's coordinates.
    CRect area;
    results->GetWindowRect(&area);
    ScreenToClient(&area);
    const CRefLine& line = CurLineConst();
    CBrush frame(RGB(96, 96, 96));
    dc->SetBkMode(TRANSPARENT);
    auto draw = [&](CRect rect, std::size_t zone, unsigned title) {
        rect.OffsetRect(-area.left, -area.top);
        const COLORREF colour = kZoneColours[zone];
        dc->FillSolidRect(rect, colour);
        // The title bar: the zone's first row, a shade darker.
        CRect bar(rect.left, rect.top, rect.right, std::min(rect.bottom, rect.top + m_nZoneRow - 2));
        dc->FillSolidRect(bar, RGB(GetRValue(colour) * 4 / 5, GetGValue(colour) * 4 / 5, GetBValue(colour) * 4 / 5));
        dc->FrameRect(rect, &frame);
        CRect text(bar.left + kMargin, bar.top, bar.right - kMargin, bar.bottom);
        dc->DrawText(AfxLoadString(title), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    };
    for (std::size_t i = 0; i < m_zones.size(); ++i) {
        const Zone& zone = m_zones[i];
        if (zone.rect.IsRectEmpty() || (zone.row < 1 && zone.right == 0))
            continue;
        draw(zone.rect, i, CRefFormModel::ZoneTitle(line, static_cast<int>(i)));
    }
    // The JDP sections' frame under the tap-off zone.
    const CRect& zone3 = m_zones[3].rect;
    if (const unsigned title = CRefFormModel::ZoneTitle(line, 6); title != 0 && !zone3.IsRectEmpty()) {
        const int top = zone3.bottom + kMargin - 1;
        draw(CRect(zone3.left, top, zone3.right, top + m_nZoneRow), 3, title);
    }
}
