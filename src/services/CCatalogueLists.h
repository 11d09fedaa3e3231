#pragma once
// The lists the application reads from the catalogue once at start: unit
// systems, busway ranges, installed languages and element kinds; reading
// the languages also settles the projects folder.

#include "services/CDeviceEntry.h"
#include "services/CDimUnitEntry.h"
#include "services/CLanguageEntry.h"
#include "services/CRangeEntry.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace qlm {
class CDbfContext;
}
class CAppFolders;
class CCatalogueTexts;
class CSettingsFile;

class CCatalogueLists {
public:
    // Reads, in this order: units from "dims.dbf", ranges from "catalog.dbf"
    // (filtered by [Design] Copper and APOD), the language files of the
    // catalogue folder with the projects folder (which becomes both
    // folders.m_strMyDocuments and folders.m_strProjectsDir), and element
    // kinds from "devices.dbf".
    void Read(qlm::CDbfContext& context, const CSettingsFile& settings, const CCatalogueTexts& texts,
              CAppFolders& folders, std::wstring_view languageId, std::wstring_view appName);

    // The range at the iteration position, which then advances; nothing at
    // the end. `restart` first puts the position back to the first range.
    // One position for every caller: two walks must not interleave.
    const CRangeEntry* GetNextRange(bool restart);

    std::vector<CDimUnitEntry> m_arrDimUnits;
    std::vector<CRangeEntry> m_arrRanges;
    std::vector<CLanguageEntry> m_arrLanguages;
    std::vector<CDeviceEntry> m_arrDevices;

private:
    std::size_t m_nNextRange = 0;
};
