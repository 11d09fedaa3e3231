#pragma once
// The straight lengths of a run summed into its linear-length lines one
// element at a time, as CRun::AddLinearLength sums them, but with the lines'
// names written only when something could read them. A line's name holds
// its total length in the document's units; writing it (and its grid row)
// again after every element cost more than the rest of the sum. A line whose
// length moved on keeps its old name until Flush, which every grid look-up
// of a reference that could be a line's name, every line made or emptied,
// and the end of the tally call first.
//
// Names wait only while nothing can tell: the grid has no window (whose
// column widths follow each row written), item numbering is off (it reads
// every row's reference), each line's name begins with a text that begins
// no other line's name and no other grid row's reference, and no reference
// looked up begins with one either. Otherwise the tally writes every name at
// once, as AddLinearLength does.

#include <string>
#include <string_view>
#include <vector>

class CBillOfMaterials;
class CDev;
class CRun;

class CLinearLengthTally {
public:
    CLinearLengthTally(CRun& run, CBillOfMaterials& bill);
    ~CLinearLengthTally();
    CLinearLengthTally(const CLinearLengthTally&) = delete;
    CLinearLengthTally& operator=(const CLinearLengthTally&) = delete;

    // Adds the (signed) length to the line of the rating and variant.
    void Add(const std::wstring& rating, int length, int variant);
    // To be called before the grid is searched for the reference (a row
    // added, removed or renamed).
    void BeforeLookUp(std::wstring_view reference);
    // Writes the names that wait.
    void Flush();

    // Whether names may wait at this point; for the tests.
    bool IsDeferring() const { return m_bDefer; }

private:
    // After a line was made or removed: the texts the lines' names begin
    // with, and whether the names may wait.
    void CheckNames();
    bool MayBeLineName(std::wstring_view reference) const;

    CRun& m_run;
    CBillOfMaterials& m_bill;
    std::vector<CDev*> m_stale;
    std::vector<std::wstring> m_prefixes;
    bool m_bDefer = false;
};
