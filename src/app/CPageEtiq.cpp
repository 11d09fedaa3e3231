/*
 * Edits the look of seven label kinds through one set of controls. The arrays hold the values of
 * all kinds, while the single members hold those of the kind on display. A data exchange copies
 * one array entry into the single members before filling the controls, and copies them back after
 * reading the controls. The font and colour dialogs change only the single members, so their
 * result reaches the arrays with the next saving exchange.
 */
#include "app/CPageEtiq.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CColorDialog.h"
#include "platform/framework/CFontDialog.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"

namespace {

bool InRange(int kind)
{
    return kind >= 0 && kind < CPageEtiq::kKindCount;
}

} // namespace

CPageEtiq::CPageEtiq() : CTranslatedPage(IDD)
{
    SetDefaults();
    m_lf = m_alf[0];
    MapControl(LBN_SELCHANGE, IDC_KINDS, [this] { OnSelChange(); });
    MapCommand(IDC_FONT, [this] { OnFont(); });
    MapCommand(IDC_BACKGROUND, [this] { OnBackground(); });
    MapCommand(IDC_DEFAULT, [this] { OnReset(); });
}

void CPageEtiq::SetDefaults()
{
    for (std::size_t kind = 0; kind < kKindCount; ++kind) {
        m_abVisible[kind] = kind <= 2 ? 1 : 0;
        m_abOpaque[kind] = kind == 2 || kind == 6 ? 1 : 0;
        m_alf[kind] = LOGFONT();
        m_alf[kind].SetFaceName(L"Arial");
        m_alf[kind].lfHeight = kind == 1 ? 7 : kind == 2 ? 8 : 9;
        m_aclrFont[kind] = kind == 1 ? RGB(0, 0, 255) : RGB(0, 0, 0);
        m_aclrBack[kind] = RGB(255, 255, 255);
        m_anFlags[kind] = 0;
    }
}

void CPageEtiq::DoDataExchange(CDataExchange* pDX)
{
    // The load uses m_nKind, but the save below uses m_nShownKind: reading the list has by then
    // put the new selection in m_nKind, while the controls still show the old kind's values.
    if (!pDX->m_bSaveAndValidate && InRange(m_nKind)) {
        const auto k = static_cast<std::size_t>(m_nKind);
        m_bVisible = m_abVisible[k];
        m_bOpaque = m_abOpaque[k];
        m_lf = m_alf[k];
        m_clrFont = m_aclrFont[k];
        m_clrBack = m_aclrBack[k];
    }
    DDX_Check(pDX, IDC_OPAQUE, m_bOpaque);
    DDX_LBIndex(pDX, IDC_KINDS, m_nKind);
    DDX_Check(pDX, IDC_VISIBLE, m_bVisible);
    if (pDX->m_bSaveAndValidate && InRange(m_nShownKind)) {
        const auto k = static_cast<std::size_t>(m_nShownKind);
        m_abVisible[k] = m_bVisible;
        m_abOpaque[k] = m_bOpaque;
        m_alf[k] = m_lf;
        m_aclrFont[k] = m_clrFont;
        m_aclrBack[k] = m_clrBack;
    }
}

bool CPageEtiq::OnInitDialog()
{
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_KINDS))) {
        list->ResetContent();
        for (UINT i = 0; i < kKindCount; ++i)
            list->AddString(AfxLoadString(IDS_FIRST_KIND + i));
    }
    m_nKind = 0;
    m_nShownKind = 0;
    CTranslatedPage::OnInitDialog();
    if (theLanguageUi.m_bActive)
        if (CWnd* font = GetDlgItem(IDC_FONT))
            font->EnableWindow(false);
    ApplyLanguageFont(this);
    return true;
}

void CPageEtiq::OnSelChange()
{
    // m_nKind still holds the selection of the last exchange here. Going from kind 1 to kind 4,
    // the saving exchange reads 4 into m_nKind but stores the controls under 1; only then does
    // m_nShownKind become 4 and the load fill in kind 4.
    m_nShownKind = m_nKind;
    UpdateData(true);
    m_nShownKind = m_nKind;
    UpdateData(false);
}

void CPageEtiq::OnFont()
{
    const int points = m_lf.lfHeight;
    int pixelsPerInch = 96;
    {
        CClientDC dc(this);
        if (const int caps = dc.GetDeviceCaps(LOGPIXELSY); caps > 0)
            pixelsPerInch = caps;
    }
    // The font dialog expects a negative pixel height: 9 points at 96 pixels per inch become -(9 *
    // 96 / 72) = -12. Cancelling puts the points back.
    m_lf.lfHeight = -(points * pixelsPerInch / 72);
    CFontDialog dialog(&m_lf, CF_SCREENFONTS | CF_EFFECTS, this);
    dialog.m_cf.color = m_clrFont;
    if (dialog.DoModal() == IDOK) {
        dialog.GetCurrentFont(&m_lf);
        // GetSize answers tenths of a point, so 90 is kept as 9.
        m_lf.lfHeight = dialog.GetSize() / 10;
        m_clrFont = dialog.GetColor();
    } else {
        m_lf.lfHeight = points;
    }
}

void CPageEtiq::OnBackground()
{
    CColorDialog dialog(m_clrBack, 0, this);
    if (dialog.DoModal() == IDOK)
        m_clrBack = dialog.GetColor();
}

void CPageEtiq::OnReset()
{
    SetDefaults();
    if (InRange(m_nKind)) {
        const auto k = static_cast<std::size_t>(m_nKind);
        m_bVisible = m_abVisible[k];
        m_bOpaque = m_abOpaque[k];
        m_lf = m_alf[k];
        m_clrFont = m_aclrFont[k];
        m_clrBack = m_aclrBack[k];
    }
    if (HasWindow())
        UpdateData(false);
}
