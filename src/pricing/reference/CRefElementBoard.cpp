// The element stage's board: the zones' layout over the results area, the
// controls placed in them, and the painting of the picture and the zones.

#include "pricing/reference/CRefElementBoard.h"

#include "platform/core/FrameworkText.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "pricing/reference/CRefDlg.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/CRefLine.h"

#include <algorithm>

namespace {

constexpr int kMargin = 6;

// The six zones of the schematic.
constexpr std::array<COLORREF, 6> kZoneColours = {RGB(143, 184, 144), RGB(159, 176, 239), RGB(245, 245, 245),
                                                  RGB(207, 176, 239), RGB(239, 184, 127), RGB(239, 184, 127)};

// The schematic picture of a line's kind.
UINT SchematicPicture(const CRefLine& line, int special)
{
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

} // namespace

void CRefElementBoard::PlaceControl(int zone, int control, UINT message, int placement, int enable)
{
    CWnd* item = m_form.GetDlgItem(control);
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

void CRefElementBoard::ComputeZones(const CRefLine& line, const int* f, int rowHeight)
{
    const int kind = line.m_nKind;
    const bool jdp = kind == kRefKindJDP;
    CRect frame;
    if (CWnd* area = m_form.GetDlgItem(CRefDlg::IDC_RESULTS)) {
        area->GetWindowRect(&frame);
        m_form.ScreenToClient(&frame);
    }
    frame.DeflateRect(kMargin, kMargin);
    CRect button, edit, spin;
    if (CWnd* item = m_form.GetDlgItem(1231))
        item->GetWindowRect(&button);
    if (CWnd* item = m_form.GetDlgItem(1164))
        item->GetWindowRect(&edit);
    if (CWnd* item = m_form.GetDlgItem(1218))
        item->GetWindowRect(&spin);
    m_nZoneRow = std::max({edit.Height(), button.Height(), rowHeight}) + 4;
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

void CRefElementBoard::Draw(CDC* dc, const CRefLine& line, int specialMode) const
{
    CWnd* results = m_form.GetDlgItem(CRefDlg::IDC_RESULTS);
    if (!dc || !results)
        return;
    CRect client;
    results->GetClientRect(&client);
    CBitmap picture;
    CDC memory;
    if (picture.LoadBitmap(SchematicPicture(line, specialMode)) && memory.CreateCompatibleDC(dc)) {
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
    m_form.ScreenToClient(&area);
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
