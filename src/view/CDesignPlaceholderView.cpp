/*
 * Paints the whole client area white and draws nothing else.
 */
#include "view/CDesignPlaceholderView.h"

#include "platform/framework/CDC.h"

void CDesignPlaceholderView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, RGB(255, 255, 255));
}
