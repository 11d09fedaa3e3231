#pragma once
// The remarks of one calculation: ten ranked slots and the index of the
// current one. A remark is filled into the current slot and kept by
// CommitRemark, which the split engine calls after each chain; a more
// important remark (lower code) is not overwritten by a less important one,
// length failures (codes 12, 13, 14, 16) are cancelled by a later success at
// the same chain end, and a too-short end after the other end failed merges
// into the pending code-13 remark. Texts come from the language file at the
// time a remark is added.
//
// The pending code-13 text and numbers belong to the list (so to one
// calculation), emptied with the slots by ResetRemarks(1): no remark borrows
// text from another run's calculation.

#include "runs/CCalcRemark.h"

#include <array>
#include <string>

class CDev;

class CCalcRemarkList {
public:
    static constexpr int kSlots = 10;

    CCalcRemarkList() { ResetRemarks(1); }

    // Fills the current slot (the next one for code 11) with the remark on
    // the element, or merges it, by the code's admission rule. Nothing
    // happens for a null element or when all ten slots are kept.
    void AddRemark(CDev* element, int code, const std::wstring& text, int value1, int value2);
    // Keeps the current remark and moves on; a duplicate of an earlier
    // remark (codes 0 to 6 on the same element) is dropped, and a remark
    // takes the place of code-19 notices before it.
    void CommitRemark();
    // 1: empties every slot, the index and the pending code-13 remark. 0:
    // empties the current slot when it holds code 12, 13, 14 or 16.
    void ResetRemarks(int flag);
    // Remarks on an element about to be deleted name the replacement.
    void RetargetElement(const CDev* element, CDev* replacement);
    // 1 when the first slot holds a remark other than a code-19 notice.
    int HasRemarks() const;

    const std::array<CCalcRemark, kSlots>& GetRemarks() const { return m_Remarks; }
    int GetIndex() const { return m_nRemark; }

private:
    std::array<CCalcRemark, kSlots> m_Remarks;
    int m_nRemark = 0;
    // The last code-13 remark's text and numbers, for merging 12 and 17.
    std::wstring m_strPending13;
    int m_nPending1 = 0;
    int m_nPending2 = 0;
};
