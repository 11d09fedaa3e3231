#pragma once
// A run of range JS: catalogue codes "JSA" (variant "A"), "Jsa" ("a"),
// "JSC" ("C") and "Jsc" ("c" and any other letter). The capital variants
// and family A follow from the letter. Four table sets, one per catalogue
// code, each without protection degrees or derating. The document stores a
// "JSC" run under the key "JSCnew" and a "Jsc" run under "JSC".

#include "runs/CRun.h"

#include <string_view>

class CRangeTableSet;

class CRunJS : public CRun {
public:
    // A run of variant "A", without document.
    CRunJS();
    CRunJS(std::wstring_view variant, CPavinDoc* document);

    // The table set of a variant letter ("A", "a", "C", any other: "c").
    static const CRangeTableSet& TableSet(std::wstring_view variant);

    // The capital variants "A" and "C".
    int m_bCapital = 0;
    // Family A: the variants "A" and "a".
    int m_bFamilyA = 0;

private:
    void Init(std::wstring_view variant);
};
