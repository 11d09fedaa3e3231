/*
 * Turns three catalogue tables into lists of plain entries. Each reader opens its table, binds
 * field objects to it, and then moves from record to record, the fields giving the values of the
 * record the table stands on. ReadRanges and ReadDevices leave the ordering and the closing to
 * VisitSorted, while ReadDimUnits walks the table itself and closes it. Labels that are numbers
 * are resolved through the catalogue texts.
 */
#include "services/CatalogueTables.h"

#include "ranges/CRangeExportTraits.h"
#include "services/CCatalogueTexts.h"
#include "services/CDbfField.h"
#include "services/DbfText.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/dbf/CDbfRelation.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"

#include <functional>

namespace {

// Opens a table of the catalogue folder; nothing after the engine reported
// the failure.
qlm::CDbfTable* OpenCatalogueTable(qlm::CDbfContext& context, const std::wstring& dbfDir, const wchar_t* name)
{
    return qlm::CDbfTable::Open(context, qlm::JoinPath(dbfDir, name));
}

// Visits the records of a table sorted by one field, then closes the table.
void VisitSorted(qlm::CDbfTable& table, const char* sortField, const std::function<void()>& visit)
{
    {
        // The inner block ends the relation's life before the table is closed, because the
        // relation works on the open table.
        qlm::CDbfRelation relation(table);
        // If the sort cannot be set, no record is visited, yet the table is still closed, so the
        // caller gets an empty list.
        if (relation.SetSort(sortField) == qlm::dbf::kSuccess) {
            for (int rc = relation.Top(); rc == qlm::dbf::kSuccess; rc = relation.Skip(1))
                visit();
        }
    }
    table.Close();
}

} // namespace

std::vector<CDimUnitEntry> ReadDimUnits(qlm::CDbfContext& context, const std::wstring& dbfDir,
                                        const CCatalogueTexts& texts)
{
    std::vector<CDimUnitEntry> units;
    qlm::CDbfTable* table = OpenCatalogueTable(context, dbfDir, L"dims.dbf");
    if (!table)
        return units;
    CDbfField idd(table, "IDD"), idl(table, "IDL"), lib(table, "LIB"), inputStr(table, "INPUTSTR"),
        inputCoef(table, "INPUTCOEF"), outputStr(table, "OUTPUTSTR"), outputCoef(table, "OUTPUTCOEF"),
        baseCoef(table, "BASECOEF");
    // Any code other than success ends the walk, the end of the table as well as an error; the
    // entries read until then are returned.
    for (int rc = table->Top(); rc == qlm::dbf::kSuccess; rc = table->Skip(1)) {
        CDimUnitEntry entry;
        entry.m_strIdd = FieldText(idd);
        entry.m_strIdl = FieldText(idl);
        entry.m_strLabel = texts.LanguageText(FieldText(lib));
        entry.m_strInputStr = FieldText(inputStr);
        entry.m_strInputCoef = FieldText(inputCoef);
        entry.m_strOutputStr = FieldText(outputStr);
        entry.m_strOutputCoef = FieldText(outputCoef);
        entry.m_strBaseCoef = FieldText(baseCoef);
        units.push_back(std::move(entry));
    }
    table->Close();
    return units;
}

// Each trait can only rule a range out, so a code without any of the three is offered under every
// setting. For example, a range with only apodOnly set is refused for apod 0 and offered for apod
// 1, whatever copper is.
bool IsRangeOffered(std::wstring_view code, int copper, int apod)
{
    const CRangeExportTraits traits = ExportTraitsOf(code);
    if (copper == 0 && traits.copperOnly)
        return false;
    if (apod != 0 && traits.hiddenWithApod)
        return false;
    if (apod == 0 && traits.apodOnly)
        return false;
    return true;
}

std::vector<CRangeEntry> ReadRanges(qlm::CDbfContext& context, const std::wstring& dbfDir,
                                    const CCatalogueTexts& texts, int copper, int apod)
{
    std::vector<CRangeEntry> ranges;
    qlm::CDbfTable* table = OpenCatalogueTable(context, dbfDir, L"catalog.dbf");
    if (!table)
        return ranges;
    CDbfField id(table, "ID"), lib(table, "LIB");
    // The table is closed when this call returns, so table, id and lib must not be read after it.
    VisitSorted(*table, "SEQ", [&] {
        std::wstring code = FieldText(id);
        // The return leaves only this visit, and the walk goes on with the next record. The test
        // comes before the push because the code is moved into the entry there.
        if (!IsRangeOffered(code, copper, apod))
            return;
        ranges.push_back({std::move(code), texts.LanguageText(FieldText(lib))});
    });
    return ranges;
}

std::vector<CDeviceEntry> ReadDevices(qlm::CDbfContext& context, const std::wstring& dbfDir,
                                      const CCatalogueTexts& texts)
{
    std::vector<CDeviceEntry> devices;
    qlm::CDbfTable* table = OpenCatalogueTable(context, dbfDir, L"devices.dbf");
    if (!table)
        return devices;
    CDbfField id(table, "ID"), lib(table, "LIB");
    VisitSorted(*table, "ID", [&] {
        CDeviceEntry entry;
        entry.m_strId = FieldText(id);
        entry.m_strLabel = FieldText(lib);
        // The label starts as the field's own text and is replaced only for a number other than 0.
        // The number is looked up with ResourceText, unlike the LIB of the other two tables, which
        // goes through LanguageText.
        const long number = qlm::ParseLongPrefix(entry.m_strLabel);
        if (number != 0)
            entry.m_strLabel = texts.ResourceText(number);
        devices.push_back(std::move(entry));
    });
    return devices;
}
