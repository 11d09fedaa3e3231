#pragma once
// A run of range JN: catalogue codes "JNA" (variant "A") and "JNT" (variant
// "T"). One table set serves both variants: the first JN run of either
// loads it (filtered by its own code) and the last one frees it. There are
// no protection degrees and no derating; a LANG "1" neutral label mixes
// characters with language texts.

#include "runs/CRun.h"

#include <string_view>

class CRangeTableSet;

class CRunJN : public CRun {
public:
    // A run of variant "A", without document.
    CRunJN();
    CRunJN(std::wstring_view variant, CPavinDoc* document);

    static const CRangeTableSet& TableSet();

    // Set for the catalogue code "JNT".
    int m_bVariantT = 0;

private:
    void Init(std::wstring_view variant);
};
