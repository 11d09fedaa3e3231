/*
 * Fills a drop-down list with the application's languages and paints each row itself. Row numbers
 * are indexes into the application's language list, so the combo box is filled in that list's
 * order and must not be sorted. An entry's key supplies both parts of the drawing: the number
 * before the dashes selects the flag, the number after them the character set of the font. The
 * page only records the chosen index in m_nLanguage.
 */
#include "app/CPageLangue.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "platform/base/NumberText.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/SystemSettings.h"

#include <algorithm>
#include <array>

namespace {

// A language's position here is its cell in the flag picture, counted row by row, so the order has
// to match the bitmap. 33 at position 1, for example, is the second cell of the first row.
constexpr std::array<int, 26> kFlagLanguages = {1,  33, 49, 39,  34, 54,  45, 30,  47,  31,  7,   46, 44,
                                                90, 358, 48, 43, 55, 380, 421, 36, 420, 353, 351, 86, 81};

const std::vector<CLanguageEntry>* Languages()
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    return app ? &app->m_arrLanguages : nullptr;
}

} // namespace

int CPageLangue::FlagIndex(int languageNumber)
{
    const auto found = std::find(kFlagLanguages.begin(), kFlagLanguages.end(), languageNumber);
    return found == kFlagLanguages.end() ? -1 : static_cast<int>(found - kFlagLanguages.begin());
}

std::wstring CPageLangue::LanguageNumberText(const std::wstring& key)
{
    const std::size_t dashes = key.find(L"--");
    return dashes == std::wstring::npos ? key : key.substr(0, dashes);
}

CRect CPageLangue::FlagSource(int flagIndex)
{
    // Flag 7 lies in column 2 of row 1, so its rectangle runs from (38, 13) to (58, 27). Cells are
    // 19 by 13 apart, and the extra pixel takes in the start of the next cell.
    const int x = (flagIndex % kFlagsPerRow) * kFlagWidth;
    const int y = (flagIndex / kFlagsPerRow) * kFlagHeight;
    return CRect(x, y, x + kFlagWidth + 1, y + kFlagHeight + 1);
}

int CPageLangue::FindLanguage(const std::wstring& languageId)
{
    const std::vector<CLanguageEntry>* languages = Languages();
    if (!languages)
        return -1;
    const int wanted = qlm::ParseIntOrZero(languageId);
    for (std::size_t i = 0; i < languages->size(); ++i)
        if (qlm::ParseIntOrZero(LanguageNumberText((*languages)[i].m_strKey)) == wanted)
            return static_cast<int>(i);
    return -1;
}

void CPageLangue::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_LANGUAGES, m_nLanguage);
}

bool CPageLangue::OnInitDialog()
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGES)); combo && app) {
        combo->ResetContent();
        for (const CLanguageEntry& entry : app->m_arrLanguages)
            combo->AddString(entry.m_strName);
        // An index of -1, when no entry has the number, leaves the combo box without a selection.
        m_nLanguage = FindLanguage(m_strCurrentLanguage.empty() ? app->m_strLanguageId : m_strCurrentLanguage);
    }
    CTranslatedPage::OnInitDialog();
    ApplyLanguageFont(GetParent());
    return true;
}

void CPageLangue::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    if (id == IDC_LANGUAGES && item) {
        // Room for a flag of 14 pixels that starts one pixel below the row's top.
        item->itemHeight = 16;
        return;
    }
    CTranslatedPage::OnMeasureItem(id, item);
}

void CPageLangue::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id == IDC_LANGUAGES && item) {
        DrawLanguage(*item);
        return;
    }
    CTranslatedPage::OnDrawItem(id, item);
}

void CPageLangue::DrawLanguage(DRAWITEMSTRUCT& item)
{
    const std::vector<CLanguageEntry>* languages = Languages();
    // An owner-drawn combo box can ask for item -1 when it has nothing selected.
    if (item.itemID < 0 || !item.pDC || !languages || item.itemID >= static_cast<int>(languages->size()))
        return;
    CDC& dc = *item.pDC;
    const CLanguageEntry& entry = (*languages)[static_cast<std::size_t>(item.itemID)];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    if (item.itemState & (ODS_GRAYED | ODS_DISABLED))
        text = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF oldText = dc.SetTextColor(text);
    const COLORREF oldBack = dc.SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    // A key "NNN--C" names the character set C of the language's own font.
    std::unique_ptr<CFont> font;
    CFont* oldFont = nullptr;
    if (const std::size_t dashes = entry.m_strKey.find(L"--"); dashes != std::wstring::npos) {
        const int charSet = qlm::ParseIntOrZero(std::wstring_view(entry.m_strKey).substr(dashes + 2));
        if (const CLanguageFont* found = theLanguageUi.CreateCharsetFont(charSet, false)) {
            font = std::make_unique<CFont>();
            const LOGFONT description = CLanguageUi::MakeLogFont(*found);
            if (font->CreateFontIndirect(&description))
                oldFont = dc.SelectObject(font.get());
        }
    }
    const CRect& r = item.rcItem;
    // The opaque fill covers the whole row, so the text comes before the flag. The 25 pixels on
    // the left leave room for the flag, which takes pixels 1 to 20.
    dc.ExtTextOut(r.left + 25, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, entry.m_strName);
    // The font has to leave the device context before its owner destroys it at the end of this
    // method.
    if (oldFont)
        dc.SelectObject(oldFont);

    const int flag = FlagIndex(qlm::ParseIntOrZero(LanguageNumberText(entry.m_strKey)));
    if (flag >= 0) {
        CBitmap flags;
        CDC memory;
        if (flags.LoadBitmap(IDB_FLAGS) && memory.CreateCompatibleDC(&dc)) {
            CBitmap* old = memory.SelectObject(&flags);
            const CRect source = FlagSource(flag);
            dc.BitBlt(r.left + 1, r.top + 1, source.Width(), source.Height(), &memory, source.left, source.top,
                      SRCCOPY);
            memory.SelectObject(old);
        }
    }
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
}
