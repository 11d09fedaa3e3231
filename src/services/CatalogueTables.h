#pragma once
// The readers of the catalogue tables that give the application its lists.
// Each opens its table in the engine context from the catalogue folder; a
// table that cannot be opened gives an empty list (the engine has reported
// why), an empty table an empty list. Field values are trimmed texts.

#include "services/CDeviceEntry.h"
#include "services/CDimUnitEntry.h"
#include "services/CRangeEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace qlm {
class CDbfContext;
}
class CCatalogueTexts;

// "dims.dbf": one unit system per record, in the table's record order; the
// label is the language text numbered by LIB.
std::vector<CDimUnitEntry> ReadDimUnits(qlm::CDbfContext& context, const std::wstring& dbfDir,
                                        const CCatalogueTexts& texts);

// Whether a range is offered: its copper-only, hidden-with-APOD and
// APOD-only export traits against [Design] Copper and [Design] APOD. Codes
// compare exactly.
bool IsRangeOffered(std::wstring_view code, int copper, int apod);

// "catalog.dbf": the offered ranges in the order of the field SEQ; the label
// is the language text numbered by LIB.
std::vector<CRangeEntry> ReadRanges(qlm::CDbfContext& context, const std::wstring& dbfDir,
                                    const CCatalogueTexts& texts, int copper, int apod);

// "devices.dbf": the element kinds in the order of the field ID. A LIB that
// is a number other than 0 names a string of the string table (a missing
// string gives an empty label); any other LIB is the label itself.
std::vector<CDeviceEntry> ReadDevices(qlm::CDbfContext& context, const std::wstring& dbfDir,
                                      const CCatalogueTexts& texts);
