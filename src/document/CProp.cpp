#include "document/CProp.h"

#include "platform/archive/CArchive.h"

namespace {

constexpr std::wstring_view kCostName = L"VOz2_Std_Cost";
constexpr std::wstring_view kCostMarker = L"%%";

} // namespace

void CProp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName;
        if (m_strName == kCostName)
            ar << (std::wstring(kCostMarker) + m_strValue);
        else
            ar << m_strValue;
        return;
    }
    ar >> m_strName;
    ar >> m_strValue;
    if (m_strName == kCostName) {
        if (m_strValue.starts_with(kCostMarker))
            m_strValue.erase(0, kCostMarker.size());
        else
            m_strValue += L"00";
    }
}
