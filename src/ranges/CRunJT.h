#pragma once
// A run of range JT: catalogue codes "JTA" (variant "A") and "JTC" (any
// other variant letter; the document only ever passes "C"). Two table sets:
// set A for the variant "A", set C for every other letter. A JT run has the
// range's run pages (protection degree, thermal, preferred lengths 4000 and
// 2000, supports) and element pages (covers, riser, flexible connection,
// adapter), and its own default properties.

#include "runs/CRun.h"

#include <string_view>

class CRangeTableSet;

class CRunJT : public CRun {
public:
    // A run of variant "A", without document.
    CRunJT();
    CRunJT(std::wstring_view variant, CPavinDoc* document);

    // After loading, a Calibre "30" becomes "32" and "JT_ED_STEP" is
    // emptied; storing is the base's.
    void Serialize(CArchive& ar) override;

    // The table set of a variant (set A for "A", set C for any other).
    static const CRangeTableSet& TableSet(std::wstring_view variant);

private:
    void Init(std::wstring_view variant);
};
