#pragma once
// The bill of materials' record inside the run record of the ".run" file:
// the filed columns with their widths, the sheet's font and text colour,
// one record per row (reference, height, auto-size flag and the format of
// each filed column's place) and the framing of the bill's tab. The bill
// gives the rows and columns, its view (CBillLook) the look.
//
// Reading expects a bill whose rows the run's elements have just added: the
// filed rows take the filed order, the view takes the filed look.

#include <cstdint>

class CArchive;
class CBillLook;
class CBillOfMaterials;
struct CBillCellLook;
struct CBillLayout;

class CBillRecord {
public:
    CBillRecord(CBillOfMaterials& bill, CBillLook& look) : m_bill(bill), m_look(look) {}

    void Store(CArchive& ar) const;
    // `version` the document's version (no zoom rectangle before 490, no
    // rotation before 512); `wide` whether fonts are filed in the wide form.
    void Load(CArchive& ar, std::uint16_t version, bool wide);

private:
    void LoadColumns(CArchive& ar, int count, CBillLayout& layout);
    static void StoreCell(CArchive& ar, const CBillCellLook& cell);
    // Adds what the filed place holds to the cell (a row filed twice adds
    // both: the cell is there if either holds it, the later colour and
    // font win).
    static void LoadCell(CArchive& ar, bool wide, CBillCellLook& cell);

    CBillOfMaterials& m_bill;
    CBillLook& m_look;
};
