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
    // The base pages up to the group page (each with mode 0), then for the
    // selected body: the dimension variant page of a feed unit of subtype 3
    // or 5 (before the feed page when that comes last), the riser page of a
    // kit, the elbow page of an elbow (mode 1 unless its connection side is
    // 1 or 2); the group page last.
    std::vector<CPropPage*> GetElementDialogs(CDev& element) override;
};
