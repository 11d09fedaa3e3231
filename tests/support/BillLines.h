#pragma once
// The bill of materials of a design as text, for comparing two states of it.

#include <string>
#include <vector>

class CBillOfMaterials;
class CPavinDoc;

namespace qlm::test {

// Every run's bill, one text line per row: each cell after its column's kind
// ("0:JTA2500AL4|1:1|...").
std::vector<std::wstring> Bill(CPavinDoc& doc);

// Every cell's text of one bill's sheet, header rows included: cells end
// with "|", rows with a new line.
std::wstring GridCells(const CBillOfMaterials& bill);

} // namespace qlm::test
