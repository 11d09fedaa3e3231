/*
 * Lists catalogues and edits the two names of the selected one. The constructor copies number,
 * name and alternative name into parallel arrays, where one entry index also serves as the list
 * row. Selecting a row loads the fields from the arrays, and leaving a name field stores the
 * trimmed texts back and marks the page as modified when one differs.
 */
#include "app/CPageHbaseCat.h"

#include "app/CQuillmarApp.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/DataExchange.h"

CPageHbaseCat::CPageHbaseCat() : CTranslatedPage(IDD)
{
    MapControl(LBN_SELCHANGE, IDC_LIST, [this] { OnSelChange(); });
    MapControl(EN_KILLFOCUS, IDC_NAME, [this] { OnNameKillFocus(); });
    MapControl(EN_KILLFOCUS, IDC_ALT_NAME, [this] { OnNameKillFocus(); });

    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return;
    const bool justOne = app->GetSetting(L"Database", L"JustOneCat", L"no") == L"yes";
    const int current = qlm::ParseIntOrZero(app->GetSetting(L"Database", L"CurrentCat", L""));
    for (int number = 1; number <= kMaxEntries; ++number) {
        // With a current number outside 1 to 15 no entry passes this test and the list stays
        // empty.
        if (justOne && number != current)
            continue;
        std::wstring name = app->GetCatalogueName(number, false);
        if (number > 4 && name.empty())
            continue;
        // Entries are packed, so an index is not a catalogue number: if 5 is unnamed and 6 is
        // named, entry 4 holds catalogue 6.
        const auto entry = static_cast<std::size_t>(m_nCount++);
        m_astrName[entry] = std::move(name);
        m_astrAltName[entry] = app->GetCatalogueName(number, true);
        m_anCatalogue[entry] = number;
    }
}

void CPageHbaseCat::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_LBIndex(pDX, IDC_LIST, m_nSel);
    DDX_Text(pDX, IDC_ALT_NAME, m_strAltName);
}

bool CPageHbaseCat::OnInitDialog()
{
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST))) {
        list->ResetContent();
        for (int i = 0; i < m_nCount; ++i)
            list->AddString(m_astrName[static_cast<std::size_t>(i)]);
    }
    if (m_nCount > 0) {
        m_nSel = 0;
        m_strName = m_astrName[0];
        m_strAltName = m_astrAltName[0];
    } else {
        m_nSel = -1;
        m_strName.clear();
        m_strAltName.clear();
        for (int id : {IDC_NAME, IDC_ALT_NAME})
            if (CWnd* edit = GetDlgItem(id))
                edit->EnableWindow(false);
    }
    CTranslatedPage::OnInitDialog();
    return true;
}

void CPageHbaseCat::OnSelChange()
{
    // This exchange is needed for the new selection; the texts it reads from the fields are
    // replaced from the arrays just below.
    UpdateData(true);
    if (m_nSel < 0 || m_nSel >= m_nCount)
        return;
    m_strName = m_astrName[static_cast<std::size_t>(m_nSel)];
    m_strAltName = m_astrAltName[static_cast<std::size_t>(m_nSel)];
    UpdateData(false);
}

void CPageHbaseCat::OnNameKillFocus()
{
    UpdateData(true);
    if (m_nSel < 0 || m_nSel >= m_nCount)
        return;
    const auto entry = static_cast<std::size_t>(m_nSel);
    m_strName = qlm::Trim(m_strName);
    m_strAltName = qlm::Trim(m_strAltName);
    if (m_strName.empty())
        m_strName = m_strAltName = L"***";
    if (m_strName != m_astrName[entry]) {
        m_astrName[entry] = m_strName;
        m_bModified = 1;
        if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST))) {
            // A list row has no call to change its text, so the new text goes in at the row and
            // the old one, pushed to the next index, is deleted. The exchange at the end restores
            // the selection.
            list->InsertString(m_nSel, m_strName);
            list->DeleteString(m_nSel + 1);
        }
    }
    if (m_strAltName != m_astrAltName[entry]) {
        m_astrAltName[entry] = m_strAltName;
        m_bModified = 1;
    }
    UpdateData(false);
}
