/*
 * Paints a picture with an optional text over it. LoadPicture replaces the bitmap held, and the
 * next paint asks PlacePicture for the target rectangle and stretches the bitmap into it. The
 * label is drawn afterwards from the window text, with an alignment derived from the control's
 * static style. Neither part is required: without a picture only the text appears, and without
 * text only the picture.
 */
#include "app/CPictureStatic.h"

#include "app/LanguageWindows.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CPaintDC.h"
#include "platform/resources/TemplateStyles.h"

#include <algorithm>

bool CPictureStatic::LoadPicture(const std::wstring& path)
{
    m_picture.DeleteObject();
    CBitmap loaded;
    if (!AfxGetHost().LoadPicture(path, loaded))
        return false;
    m_picture.Attach(loaded.GetSurface());
    if (HasWindow())
        Invalidate();
    return true;
}

bool CPictureStatic::GetPictureSize(int& width, int& height) const
{
    width = height = 0;
    if (!HasPicture())
        return false;
    const CSize size = m_picture.GetSize();
    width = size.cx;
    height = size.cy;
    return true;
}

CRect CPictureStatic::PlacePicture(CSize client, CSize picture, UINT align)
{
    CSize shown = picture;
    if (picture.cx > 0 && picture.cy > 0 &&
        (client.cx < picture.cx || client.cy < picture.cy || (align & kAlwaysScale))) {
        // Fits the width first, then the height if the result is still too high. A 200 x 300
        // picture in a 100 x 100 area becomes 100 x 150, then 66 x 100, and centred it lies from
        // (17, 0) to (83, 100). The products are formed in 64 bits so that large sizes do not
        // overflow.
        shown = CSize(client.cx, static_cast<int>(static_cast<long long>(picture.cy) * client.cx / picture.cx));
        if (shown.cy > client.cy)
            shown = CSize(static_cast<int>(static_cast<long long>(picture.cx) * client.cy / picture.cy), client.cy);
    }
    const int spareX = client.cx - shown.cx;
    const int spareY = client.cy - shown.cy;
    const int x = (align & kCentreX) ? spareX / 2 : (align & kRight) ? spareX : 0;
    const int y = (align & kCentreY) ? spareY / 2 : (align & kBottom) ? spareY : 0;
    return CRect(x, y, x + shown.cx, y + shown.cy);
}

void CPictureStatic::OnPaint()
{
    // The paint device context is needed even with nothing to draw, because creating it validates
    // the window and ends the paint requests.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (HasPicture())
        DrawPicture(dc, client);
    DrawLabel(dc, client);
}

void CPictureStatic::DrawPicture(CDC& dc, const CRect& client)
{
    const CSize size = m_picture.GetSize();
    const CRect place = PlacePicture(client.Size(), size, m_nAlign);
    CDC source;
    if (!source.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = source.SelectObject(&m_picture);
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(place.left, place.top, place.Width(), place.Height(), &source, 0, 0, size.cx, size.cy, SRCCOPY);
    // A bitmap can be selected into only one device context at a time, so it is released here for
    // the next paint.
    source.SelectObject(old);
}

void CPictureStatic::DrawLabel(CDC& dc, const CRect& client)
{
    const std::wstring text = GetWindowText();
    if (text.empty())
        return;
    std::unique_ptr<CFont> font = m_pFont ? CFont::FromDescription(m_pFont->GetDescription()) : MakeLanguageFont();
    CFont* oldFont = font ? dc.SelectObject(font.get()) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    if (!IsWindowEnabled())
        dc.SetTextColor(RGB(128, 128, 128));
    const DWORD style = GetStyle();
    unsigned format = 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    // Vertical centring works only for a single line, so word breaking is dropped.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    CRect area = client;
    dc.DrawText(text, &area, format);
    if (oldFont)
        dc.SelectObject(oldFont);
}
