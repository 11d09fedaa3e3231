/*
 * Draws tab labels and colours the areas around them with two child fields. The first erase that
 * finds a body brush switches the control to owner drawing and creates the fields. From then on
 * each field asks this control to paint it through OnDrawItem, which finds the brush with
 * OnCtlColor. Owners should set both brushes before that first erase, because the strip is only
 * made together with the body. FitTabWidths and DrawItem share LabelFont, so labels are measured
 * in the font they are drawn in.
 */
#include "app/COwnerTabCtrl.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CFont.h"
#include "platform/framework/SystemSettings.h"

#include <algorithm>

namespace {

constexpr UINT kFieldId = 0xFFFF;
constexpr std::size_t kMaxLabel = 50;

} // namespace

COwnerTabCtrl::~COwnerTabCtrl()
{
    if (m_wndBody.HasWindow())
        m_wndBody.DestroyWindow();
    if (m_wndStrip.HasWindow())
        m_wndStrip.DestroyWindow();
}

// Returns a new font that the caller owns. If no language font can be made, the parent's is
// copied; null means the caller keeps the font already in its context.
std::unique_ptr<CFont> COwnerTabCtrl::LabelFont() const
{
    if (theLanguageUi.m_bActive)
        if (std::unique_ptr<CFont> language = MakeLanguageFont())
            return language;
    const CFont* parent = GetParent() ? GetParent()->GetFont() : nullptr;
    return parent ? CFont::FromDescription(parent->GetDescription()) : nullptr;
}

int COwnerTabCtrl::FitTabWidths()
{
    CClientDC dc(this);
    std::unique_ptr<CFont> font = LabelFont();
    if (font)
        dc.SelectObject(font.get());
    int widest = dc.GetTextExtent(std::wstring(15, L' ')).cx;
    // SetItemSize returns the former size, and this first call serves to learn the tab height. The
    // zero height it sets is replaced by the second call below. With blanks 45 wide and a widest
    // label of 70, the tabs end up 86 wide.
    const CSize previous = SetItemSize(CSize(widest, 0));
    for (int i = 0; i < GetItemCount(); ++i)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(GetItemText(i)).cx));
    SetItemSize(CSize(widest + 16, previous.cy));
    return widest + 16;
}

void COwnerTabCtrl::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || !item->pDC || item->itemID < 0)
        return;
    CDC& dc = *item->pDC;
    std::wstring text = GetItemText(item->itemID);
    if (text.size() > kMaxLabel)
        text.resize(kMaxLabel);
    const DWORD state = GetItemState(item->itemID, TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED);
    const int saved = dc.SaveDC();
    dc.SelectStockObject(NULL_PEN);
    if (m_pBodyBrush)
        dc.SelectObject(m_pBodyBrush);
    const CRect& r = item->rcItem;
    CRect textRect = r;
    // A pressed tab is inset and its text moves up by 1; the others reach lower and their text
    // moves down by 2. A highlighted tab also starts 2 pixels higher than a plain one.
    if (state & TCIS_BUTTONPRESSED) {
        dc.Rectangle(r.left + 2, r.top + 3, r.right - 1, r.bottom + 1);
        textRect.OffsetRect(0, -1);
    } else {
        if (state & TCIS_HIGHLIGHTED)
            dc.Rectangle(r.left, r.top + 1, r.right, r.bottom + 3);
        else
            dc.Rectangle(r.left, r.top + 3, r.right, r.bottom + 3);
        textRect.OffsetRect(0, 2);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor((state & TCIS_HIGHLIGHTED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    std::unique_ptr<CFont> font = LabelFont();
    if (font)
        dc.SelectObject(font.get());
    dc.DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Restoring the context deselects the local font before it is destroyed at the end of the
    // method.
    dc.RestoreDC(saved);
}

bool COwnerTabCtrl::OnEraseBkgnd(CDC* dc)
{
    if (m_pBodyBrush) {
        if (!(GetStyle() & TCS_OWNERDRAWFIXED))
            ModifyStyle(0, TCS_OWNERDRAWFIXED);
        if (!m_wndBody.HasWindow())
            MakeFields();
    }
    return CTabCtrl::OnEraseBkgnd(dc);
}

void COwnerTabCtrl::MakeFields()
{
    CRect client;
    GetClientRect(&client);
    CRect body = client;
    AdjustRect(false, &body);
    // The body overlaps the page area by one pixel all round and one more on the left: (4, 24,
    // 196, 196) becomes (2, 23, 197, 197). The strip then ends at 21, two pixels above it.
    body.InflateRect(1, 1);
    body.left -= 1;
    m_wndBody.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, body, this, kFieldId);
    if (m_pStripBrush && GetItemCount() > 0) {
        CRect last;
        GetItemRect(GetItemCount() - 1, &last);
        const CRect strip(last.right + 2, client.top, client.right, body.top - 2);
        m_wndStrip.Create(L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, strip, this, kFieldId);
    }
}

CBrush* COwnerTabCtrl::OnCtlColor(const CWnd* field) const
{
    if (field == &m_wndBody)
        return m_pBodyBrush;
    if (field == &m_wndStrip)
        return m_pStripBrush;
    return nullptr;
}

void COwnerTabCtrl::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    // Both fields carry the same id, so they are told apart by their window and not by id. Without
    // a brush the field is left unpainted, but the message still counts as handled.
    if (item && item->pDC && (item->hwndItem == &m_wndBody || item->hwndItem == &m_wndStrip)) {
        if (CBrush* brush = OnCtlColor(item->hwndItem))
            item->pDC->FillRect(item->rcItem, brush);
        return;
    }
    CTabCtrl::OnDrawItem(id, item);
}
