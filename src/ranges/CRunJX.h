#pragma once
// A run of range JX: the document makes one for the catalogue code "OZC".
// The table prefix is "JX1" for "OZC" and "JX0" for any other code; both
// prefixes read the same files and keep their rows apart by RUN. One table
// set per prefix digit, without derating; protection degree "20" is not
// offered.

#include "runs/CRun.h"

#include <string>
#include <string_view>

class CRangeTableSet;

class CRunJX : public CRun {
public:
    // A run made with the text "0" (prefix "JX0"), without document.
    CRunJX();
    // The first three characters of `code` become the catalogue code.
    CRunJX(std::wstring_view code, CPavinDoc* document);

    // The neutral side goes to "1", then the base calculation.
    int Compute(int mode) override;

    // The table set of a prefix digit (0 to 8; others give set 0).
    static const CRangeTableSet& TableSet(int digit);

    // "JX1" or "JX0".
    std::wstring m_strTablePrefix;

private:
    void Init(std::wstring_view code);
};
