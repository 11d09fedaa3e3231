/*
 * Admits, merges and keeps the remarks of one calculation in a fixed row of slots. AddRemark
 * writes to the slot at `m_nRemark`, which stays open to replacement or merging until CommitRemark
 * moves the index past it; a code-11 remark is parked one slot further on. The pending text and
 * numbers hold the raw input of the last code-13 remark, from which codes 12 and 17 build the
 * merged one.
 */
#include "runs/CCalcRemarkList.h"

#include "runs/RemarkTexts.h"

#include <algorithm>
#include <climits>

namespace {

// Lengths from catalogue rows may be anything: sums stay in 32 bits.
int Sum(int a, int b)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

std::wstring FirstLine(const std::wstring& text)
{
    return text.substr(0, text.find(L'\n'));
}

} // namespace

void CCalcRemarkList::AddRemark(CDev* element, int code, const std::wstring& text, int value1, int value2)
{
    if (!element || m_nRemark >= kSlots)
        return;
    std::size_t slot = static_cast<std::size_t>(m_nRemark);
    const CDev* labelElement = element;
    std::wstring argument = text;
    std::wstring errorStart;

    if (code == CCalcRemark::kFitsAfterFailure) {
        // The end that fits after the other failed: the pending too-short
        // remark takes its numbers.
        if (m_Remarks[slot].m_nCode != CCalcRemark::kTooShort)
            return;
        code = CCalcRemark::kTooShort;
        argument = m_strPending13;
        // `value2` comes first because both sums need the `value1` passed in. With 50 passed and
        // 300 and 800 pending, the remark gets 350 and 850, which then become the pending numbers.
        value2 = Sum(value1, m_nPending2);
        value1 = Sum(value1, m_nPending1);
        labelElement = m_Remarks[slot].m_pDev;
    } else if (code >= 0 && code <= 6) {
        // An open remark of code 0 to 6 is kept instead of replaced; a higher code or an empty
        // slot is overwritten. The commit may drop a duplicate or move over notices, so the slot
        // is read from the index again.
        if (m_Remarks[slot].m_nCode <= 6) {
            CommitRemark();
            if (m_nRemark >= kSlots)
                return;
            slot = static_cast<std::size_t>(m_nRemark);
        }
    } else if (code == CCalcRemark::kMergedReference) {
        if (m_nRemark >= kSlots - 1)
            return;
        slot = static_cast<std::size_t>(m_nRemark + 1);
    } else if (code == CCalcRemark::kTooShortAfterFailure) {
        // Joins a pending too-short remark of the other end as its second line.
        const int held = m_Remarks[slot].m_nCode;
        if (held == CCalcRemark::kTooShort) {
            code = CCalcRemark::kTooShort;
            // Only the first line is carried over, so joining again replaces the line added
            // before.
            errorStart = FirstLine(m_Remarks[slot].m_strError) + L"\n";
            value1 = Sum(value1, m_nPending1);
        } else if (held < CCalcRemark::kTooShortAfterFailure) {
            return;
        }
    } else if (code != CCalcRemark::kNotice) {
        // Equal codes pass, so the later of two equally important remarks wins.
        if (m_Remarks[slot].m_nCode < code)
            return;
    }

    // A joined code 12 has `errorStart` set and leaves the pending values alone, so a further join
    // adds to the same numbers.
    if (code == CCalcRemark::kTooShort && errorStart.empty()) {
        m_strPending13 = argument;
        m_nPending1 = value1;
        m_nPending2 = value2;
    }

    CCalcRemark remark;
    remark.m_pDev = element;
    remark.m_nCode = code;
    remark.m_nValue1 = value1;
    remark.m_nValue2 = value2;
    ComposeRemarkTexts(remark, labelElement, argument);
    remark.m_strError = errorStart + remark.m_strError;
    m_Remarks[slot] = std::move(remark);
}

void CCalcRemarkList::CommitRemark()
{
    int i = m_nRemark;
    if (i >= kSlots)
        return;
    CCalcRemark& current = m_Remarks[static_cast<std::size_t>(i)];
    if (current.IsEmpty()) {
        // A merged-reference remark waits in the next slot for a remark
        // that did not come: it moves up.
        if (i < kSlots - 1 && m_Remarks[static_cast<std::size_t>(i + 1)].m_nCode == CCalcRemark::kMergedReference) {
            current = std::move(m_Remarks[static_cast<std::size_t>(i + 1)]);
            m_Remarks[static_cast<std::size_t>(i + 1)] = CCalcRemark();
        }
        return;
    }
    if (current.m_nCode <= 6) {
        for (int j = 0; j < i; ++j) {
            const CCalcRemark& earlier = m_Remarks[static_cast<std::size_t>(j)];
            if (earlier.m_pDev == current.m_pDev && earlier.m_nCode == current.m_nCode) {
                // The index stays, so the emptied slot is used again.
                current = CCalcRemark();
                return;
            }
        }
    }
    if (current.m_nCode != CCalcRemark::kNotice) {
        // Each step overwrites a notice, which is lost. With notices in slots 0 and 1, a remark in
        // slot 2 ends in slot 0 and the index becomes 1.
        while (i > 0 && m_Remarks[static_cast<std::size_t>(i - 1)].m_nCode == CCalcRemark::kNotice) {
            m_Remarks[static_cast<std::size_t>(i - 1)] = std::move(m_Remarks[static_cast<std::size_t>(i)]);
            m_Remarks[static_cast<std::size_t>(i)] = CCalcRemark();
            --i;
        }
    }
    m_nRemark = i + 1;
}

void CCalcRemarkList::ResetRemarks(int flag)
{
    if (flag != 0) {
        m_Remarks.fill(CCalcRemark());
        m_nRemark = 0;
        m_strPending13.clear();
        m_nPending1 = 0;
        m_nPending2 = 0;
        return;
    }
    if (m_nRemark >= kSlots)
        return;
    CCalcRemark& current = m_Remarks[static_cast<std::size_t>(m_nRemark)];
    // The pending values may stay: they are used only while the slot holds code 13, and a new code
    // 13 replaces them.
    switch (current.m_nCode) {
    case CCalcRemark::kTooShortAfterFailure:
    case CCalcRemark::kTooShort:
    case CCalcRemark::kStraightUnsplit:
    case CCalcRemark::kNoPart: current = CCalcRemark(); break;
    default: break;
    }
}

void CCalcRemarkList::RetargetElement(const CDev* element, CDev* replacement)
{
    // The open slot and a parked remark are covered too. Empty slots hold null, so `element` must
    // not be null.
    for (CCalcRemark& remark : m_Remarks)
        if (remark.m_pDev == element)
            remark.m_pDev = replacement;
}

int CCalcRemarkList::HasRemarks() const
{
    // The first slot is enough for kept remarks, because CommitRemark moves them ahead of notices.
    const int code = m_Remarks[0].m_nCode;
    return code != CCalcRemark::kEmpty && code != CCalcRemark::kNotice ? 1 : 0;
}
