#include "CModelMaker.h"

#include "app/CDeviceEntry.h"
#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"
#include "platform/base/TextFormat.h"

CModelMaker::CModelMaker() : CWinApp(L"mkmodel")
{
    // Only the number of the unit system goes into the file.
    CDimUnitEntry entry;
    entry.m_strIdd = qlm::FormatText(L"%d", kUnitSystem);
    m_units.push_back(entry);
}

std::string CModelMaker::Make()
{
    CPavinDoc doc;
    doc.OnNewDocument();
    doc.SetUnitSystem(kUnitSystem);
    doc.SetDocProp(L"Name", kName);
    doc.SetDocProp(L"Comment", kComment);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    ar.Close();
    return file.Detach();
}

std::wstring CModelMaker::LoadResourceString(UINT id) const
{
    if (id == 31462)
        return kItemTitle;
    if (id == 31446)
        return kReferenceTitle;
    return {};
}

std::wstring CModelMaker::GetSetting(const std::wstring&, const std::wstring&, const std::wstring& defaultValue) const
{
    return defaultValue;
}

void CModelMaker::WriteSetting(const std::wstring&, const std::wstring&, const std::wstring&) {}

std::span<const CDimUnitEntry> CModelMaker::GetUnitEntries() const { return m_units; }

std::span<const CDeviceEntry> CModelMaker::GetDeviceEntries() const { return {}; }

bool CModelMaker::IsRangeInstalled(std::wstring_view) const { return false; }

std::wstring CModelMaker::GetUserName() const { return {}; }

bool CModelMaker::GetPackaging() const { return false; }

std::wstring CModelMaker::GetShortDate() const { return {}; }

void CModelMaker::SetIdleUpdate() {}

std::wstring CModelMaker::GetDataDir() const { return {}; }
