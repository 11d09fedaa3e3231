#pragma once
// A run of range JR: catalogue codes "JRA" (variant "A") and "JRC" (any
// other variant letter). Two table sets: set A for a variant beginning with
// "A", set C for any other. A JR run has the protection-degree and
// preferred-lengths (3000) run pages, and element pages for covers, riser,
// flexible connection, conductor bars and adapter.

#include "runs/CRun.h"

#include <string_view>

class CRangeTableSet;

class CRunJR : public CRun {
public:
    // A run of variant "A", without document.
    CRunJR();
    CRunJR(std::wstring_view variant, CPavinDoc* document);

    // The table set of a variant (set A for "A...", set C for any other).
    static const CRangeTableSet& TableSet(std::wstring_view variant);

private:
    void Init(std::wstring_view variant);
};
