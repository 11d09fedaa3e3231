/*
 * Stores or loads the project's properties through the base class and, once a save has written
 * them, raises the highest project number kept in the settings.
 */
#include "document/CDocProps.h"

#include "document/CSettingsAccess.h"
#include "platform/archive/CArchive.h"
#include "platform/base/NumberText.h"

void CDocProps::Serialize(CArchive& ar)
{
    CObjWithProp::Serialize(ar);
    if (ar.IsStoring())
        RecordProjectNumber();
}

void CDocProps::RecordProjectNumber()
{
    const std::wstring* number = GetProp(L"NumAff");
    if (!number || number->empty() || !m_pSettings)
        return;
    const std::wstring highest = m_pSettings->GetSetting(L"User", L"NumAff", L"0");
    // Compared as numbers, not as text: with 12 on record, 9 changes nothing and 13 is written.
    if (qlm::ParseIntOrZero(*number) > qlm::ParseIntOrZero(highest))
        m_pSettings->WriteSetting(L"User", L"NumAff", *number);
}
