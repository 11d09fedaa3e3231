/*
 * Exchanges the seven move and zoom steps with their edit boxes, each limited to 1 to 200, and
 * resets them to fixed defaults.
 */
#include "app/CPageRegl.h"

#include "platform/framework/DataExchange.h"

CPageRegl::CPageRegl() : CTranslatedPage(IDD)
{
    MapCommand(IDC_DEFAULT, [this] { OnReset(); });
}

void CPageRegl::DoDataExchange(CDataExchange* pDX)
{
    const struct {
        int id;
        // A reference, so that the exchange writes into the page's member and the check then sees
        // the new value.
        int& value;
    } fields[] = {
        {IDC_MOVE_DOWN, m_nMoveDown}, {IDC_MOVE_RIGHT, m_nMoveRight}, {IDC_MOVE_LEFT, m_nMoveLeft},
        {IDC_MOVE_UP, m_nMoveUp},     {IDC_ZOOM_OUT, m_nZoomOut},     {IDC_ZOOM_IN, m_nZoomIn},
        {IDC_ZOOM_ALL, m_nZoomAll},
    };
    for (const auto& field : fields) {
        DDX_Text(pDX, field.id, field.value);
        DDV_MinMaxInt(pDX, field.value, 1, 200);
    }
}

void CPageRegl::OnReset()
{
    m_nMoveDown = m_nMoveRight = m_nMoveLeft = m_nMoveUp = 20;
    m_nZoomOut = m_nZoomIn = 10;
    m_nZoomAll = 90;
    if (HasWindow())
        UpdateData(false);
}
