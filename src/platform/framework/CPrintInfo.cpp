/*
 * Narrows the user's page range to the view's: 2 to 9 within 1 to 5 gives 2 to 5.
 */
#include "platform/framework/CPrintInfo.h"

#include <algorithm>

UINT CPrintInfo::GetFromPage() const
{
    return m_settings.pageRange ? std::max(m_settings.fromPage, m_nMinPage) : m_nMinPage;
}

UINT CPrintInfo::GetToPage() const
{
    return m_settings.pageRange ? std::min(m_settings.toPage, m_nMaxPage) : m_nMaxPage;
}
