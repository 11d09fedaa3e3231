#pragma once
// A run of range JHF: catalogue code "JHF", without a variant letter. One
// table set serves every JHF run; it has no protection degrees and no
// derating, and its second option list holds the earth conductors. A JHF
// run reads its tables in its own InitRun, which its constructor calls after
// the base's.

#include "runs/CRun.h"

class CRangeTableSet;

class CRunJHF : public CRun {
public:
    explicit CRunJHF(CPavinDoc* document = nullptr);

    static const CRangeTableSet& TableSet();

    // Pages, catalogue code, tables and default properties of the range.
    void InitRun() override;
    // The neutral side goes back to "0", then the base calculation.
    int Compute(int mode) override;
};
