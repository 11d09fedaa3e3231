/*
 * Shows up to three line variants and reports the one picked, or a step back, through callbacks.
 * The owner fills in m_offered, the callbacks and the button positions before the window is
 * created, because OnInitDialog reads the offers and positions once. Each button destroys the
 * window before its callback runs, while the object itself has to live on. OK and Cancel do
 * nothing, so Enter and Escape do not close the panel.
 */
#include "pricing/reference/CRefVariantPanel.h"

#include "app/LanguageWindows.h"
#include "platform/core/GdiConstants.h"

namespace {

// Per variant: label, picture, back button, choice button.
struct CVariantControls {
    int label, picture, back, choose, variant;
};
// The order matters: the position here is also the index into m_offered, while the last number is
// the variant reported.
constexpr std::array<CVariantControls, 3> kVariants = {{
    {1070, 1102, 1148, 1149, 1},
    {1069, 1451, 1155, 1156, 10},
    {1071, 1452, 1158, 1159, 11},
}};

} // namespace

int CRefVariantPanel::VariantOfButton(int id)
{
    for (const CVariantControls& controls : kVariants)
        if (controls.choose == id)
            return controls.variant;
    // No listed variant is 0, so 0 means that the id is not a choice button.
    return 0;
}

void CRefVariantPanel::MapButtons()
{
    for (const CVariantControls& controls : kVariants) {
        const int variant = controls.variant;
        MapCommand(static_cast<UINT>(controls.choose), [this, variant] {
            // The window goes first, so the callback can open something else in its place.
            DestroyWindow();
            if (m_onChoose)
                m_onChoose(variant);
        });
        MapCommand(static_cast<UINT>(controls.back), [this] {
            DestroyWindow();
            if (m_onBack)
                m_onBack();
        });
    }
}

bool CRefVariantPanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (std::size_t i = 0; i < kVariants.size(); ++i) {
        const CVariantControls& controls = kVariants[i];
        // The arrows are added to the caption from the template, which keeps its translated text.
        if (CWnd* back = GetDlgItem(controls.back))
            SetDlgItemText(controls.back, back->GetWindowText() + L" << ");
        if (CWnd* choose = GetDlgItem(controls.choose))
            SetDlgItemText(controls.choose, choose->GetWindowText() + L" >> ");
        const bool offered = IsOffered(static_cast<int>(i));
        for (int id : {controls.label, controls.picture, controls.choose})
            if (CWnd* item = GetDlgItem(id))
                item->ShowWindow(offered ? SW_SHOW : SW_HIDE);
        // Only the first back button stays; it serves every variant.
        if (CWnd* back = GetDlgItem(controls.back))
            back->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
    }
    PlaceButtons();
    ApplyLanguageFont(this);
    // The labels in bold, 13 points, from the language's font when it has
    // one.
    LOGFONT font{};
    const std::unique_ptr<CFont> language = MakeLanguageFont();
    const CFont* own = language ? language.get() : GetFont();
    if (!own || !own->GetLogFont(&font)) {
        CFont standard;
        standard.CreatePointFont(130, L"MS Sans Serif");
        standard.GetLogFont(&font);
    }
    font.lfWeight = FW_BOLD;
    // CreatePointFontIndirect reads the height in tenths of a point.
    font.lfHeight = 130;
    if (m_labelFont.CreatePointFontIndirect(&font))
        for (const CVariantControls& controls : kVariants)
            if (CWnd* label = GetDlgItem(controls.label))
                label->SetFont(&m_labelFont);
    return true;
}

void CRefVariantPanel::PlaceButtons()
{
    auto moveTo = [this](int id, int x, int y) {
        CWnd* button = GetDlgItem(id);
        // A negative x leaves the button where it is; a negative y changes only x and keeps the
        // top.
        if (!button || x < 0)
            return;
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        button->MoveWindow(x, y < 0 ? rect.top : y, rect.Width(), rect.Height());
    };
    for (const CVariantControls& controls : kVariants)
        moveTo(controls.choose, m_nChooseX, -1);
    moveTo(kVariants[0].back, m_backAt.x, m_backAt.y);
}
