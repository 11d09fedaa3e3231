#pragma once
// A run of range JX: the document makes one for the catalogue code "OZC".
// The table prefix is "JX1" for "OZC" and "JX0" for any other code; both
// prefixes read the same files and keep their rows apart by RUN. One table
// set per prefix digit, without derating; protection degree "20" is not
// offered.

#include "ranges/CDevHousingMemo.h"
#include "ranges/CHousingKindMemo.h"
#include "runs/CRun.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CRangeTableSet;

class CRunJX : public CRun {
public:
    // A run made with the text "0" (prefix "JX0"), without document.
    CRunJX();
    // The first three characters of `code` become the catalogue code.
    CRunJX(std::wstring_view code, CPavinDoc* document);

    // The neutral side goes to "1"; then the run is reset, handed a JX
    // split engine and calculated (a mode below 0 only resets).
    int Compute(int mode) override;

    // --- References ---

    // The base prefix, then the table prefix from position 0 and the run's
    // "Neutral" from position 7.
    void FillRefPrefix(std::wstring& reference) const override;
    // The element's type pattern over the template ("Z" marker without a
    // row); a feed unit of subtype 1 on rating 25 takes "40". Returns the
    // rating used (the element's Calibre, else the run's).
    int BuildElementReference(const CDev& element, std::wstring& reference) const;
    // The support "OZSC630GS42FB01E" ("2" at 14 for a high support), no
    // kind 1 part, and the joint kit "OZSC<rating>0<G|E>S<IP>JKE".
    std::wstring GetPartReference(int kind) override;
    // The dimensions of "OZSC" made-to-measure parts, followed by the
    // reference's own parameters.
    std::wstring GetMadeToMeasureParams(const std::wstring& reference) override;
    std::optional<std::wstring> GetPriceFormula(const std::wstring& reference) const override;
    const std::wstring* GetRefFormula(const std::wstring& reference) override;

    // --- Geometry and pages ---

    // The base sizes; then those of the element's device-housing row (an
    // odd box-7 size moves its offset by half a millimetre; a feed unit
    // mounted at 64 turns its offset over).
    CElementSize GetElementSize(const CDev& element) const override;
    // The four terminal boxes of a feed unit of subtype 2.
    int GetComponentBox(const CDev& element, int n, CComponentBox& box) const override;
    // The base pages up to the group page, the mounting page of a feed
    // unit of subtype 4, the joint page of a tap-off unit of variant 4,
    // the group page last.
    using PageList = std::vector<CPageEntry>;
    PageList GetElementPages(CDev& element, const PageList& basePages);
    std::vector<CPageEntry> GetElementPageKinds(CDev& element) override;

    // A run property read as a number (0 when missing or no number).
    int RunNumber(std::wstring_view name) const;

    // The table set of a prefix digit (0 to 8; others give set 0).
    static const CRangeTableSet& TableSet(int digit);

    // "JX1" or "JX0".
    std::wstring m_strTablePrefix;

private:
    void Init(std::wstring_view code);
    // BuildElementReference without its result: the rating is read only
    // where the reference depends on it.
    void ComposeElementReference(const CDev& element, std::wstring& reference) const;
    // The element's Calibre as a number, else the run's.
    int ElementRating(const CDev& element) const;

    std::wstring m_strRefFormula;
    mutable CDevHousingMemo m_devHousings;
    // The rows of element kinds, without building their keys again.
    mutable CHousingKindMemo m_housingKinds;
};
