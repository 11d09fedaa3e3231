#pragma once
// One calculation remark: the element concerned, a code (a lower code is
// more important; kEmpty marks an empty slot), the error and solution texts
// shown to the user, and two numbers whose meaning depends on the code
// (lengths in millimetres for codes 3 and 10 to 15, language text numbers
// for code 19). The element is not owned.

#include <string>

class CDev;

struct CCalcRemark {
    // The run's only chain is one element; a straight at a chain end.
    static constexpr int kLoneElement = 0;
    static constexpr int kSpecialEnd = 2;
    static constexpr int kMergedReference = 11;
    static constexpr int kTooShortAfterFailure = 12;
    static constexpr int kTooShort = 13;
    static constexpr int kStraightUnsplit = 14;
    static constexpr int kNearKit = 15;
    static constexpr int kNoPart = 16;
    static constexpr int kFitsAfterFailure = 17;
    static constexpr int kEmpty = 18;
    static constexpr int kNotice = 19;

    CDev* m_pDev = nullptr;
    int m_nCode = kEmpty;
    std::wstring m_strError;
    std::wstring m_strSolution;
    int m_nValue1 = 0;
    int m_nValue2 = 0;

    bool IsEmpty() const { return m_nCode == kEmpty; }
};
