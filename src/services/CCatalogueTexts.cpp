/*
 * Answers label requests from the loaded language and the string table, turning a missing text
 * into an empty one.
 */
#include "services/CCatalogueTexts.h"

#include "services/CLanguageMapping.h"
#include "platform/resources/CResourceRegistry.h"

std::wstring CLoadedCatalogueTexts::LanguageText(std::wstring_view number) const
{
    return m_mapping.GetText(number).value_or(L"");
}

std::wstring CLoadedCatalogueTexts::ResourceText(long id) const
{
    // The cast below keeps 16 bits: 65537 would become 1.
    if (id <= 0 || id > 0xFFFF)
        return {};
    return m_resources.LoadString(static_cast<std::uint16_t>(id)).value_or(L"");
}
