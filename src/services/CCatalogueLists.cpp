/*
 * Fills the start-up lists from the catalogue folder, which CAppFolders::ReadCatalogueFolders must
 * have set before, and hands out the ranges one at a time.
 */
#include "services/CCatalogueLists.h"

#include "services/CAppFolders.h"
#include "services/CSettingsFile.h"
#include "services/CatalogueTables.h"
#include "services/LanguageFiles.h"

void CCatalogueLists::Read(qlm::CDbfContext& context, const CSettingsFile& settings, const CCatalogueTexts& texts,
                           CAppFolders& folders, std::wstring_view languageId, std::wstring_view appName)
{
    m_arrDimUnits = ReadDimUnits(context, folders.m_strDbfDir, texts);
    const int copper = settings.GetSettingInt(L"Design", L"Copper", 0);
    const int apod = settings.GetSettingInt(L"Design", L"APOD", 0);
    m_arrRanges = ReadRanges(context, folders.m_strDbfDir, texts, copper, apod);
    // Range pointers handed out before are no longer valid once the list is replaced, so the walk
    // starts again.
    m_nNextRange = 0;
    CLanguageScan scan = ScanLanguageFiles(ListLanguageFiles(folders.m_strDbfDir), folders.m_strMyDocuments,
                                           languageId, appName, settings);
    m_arrLanguages = std::move(scan.languages);
    // The scan took the old documents folder as its input; a second Read would start from the
    // projects folder instead.
    folders.m_strMyDocuments = scan.projectsDir;
    folders.m_strProjectsDir = scan.projectsDir;
    m_arrDevices = ReadDevices(context, folders.m_strDbfDir, texts);
}

const CRangeEntry* CCatalogueLists::GetNextRange(bool restart)
{
    if (restart)
        m_nNextRange = 0;
    if (m_nNextRange >= m_arrRanges.size())
        return nullptr;
    return &m_arrRanges[m_nNextRange++];
}
