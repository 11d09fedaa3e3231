#pragma once
// A run of range JN: catalogue codes "JNA" (variant "A") and "JNT" (variant
// "T"). One table set serves both variants: the first JN run of either
// loads it (filtered by its own code) and the last one frees it. There are
// no protection degrees and no derating; a LANG "1" neutral label mixes
// characters with language texts.
//
// A JN reference is a 22-character text: the catalogue code at 0-2, the
// two-digit rating code at 3-4 ("04", "06", "10", "16"), the element code
// at 5-6, "4" at 7 and the type pattern's and split table's codes from 8.
// The references that leave the range carry the current in amperes in
// place of the rating code ("JNA10ED430" becomes "JNA100ED430"), and a
// "JNT" run names its own parts "JNT".

#include "runs/CRun.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CRangeTableSet;

class CRunJN : public CRun {
public:
    // A run of variant "A", without document.
    CRunJN();
    CRunJN(std::wstring_view variant, CPavinDoc* document);

    static const CRangeTableSet& TableSet();

    // The run is reset, handed a JN split engine and calculated (a mode
    // below 0 only resets).
    int Compute(int mode) override;

    // --- References ---

    // The base prefix, then "4" at position 7.
    void FillRefPrefix(std::wstring& reference) const override;
    // The element's type pattern over the template ("Z" marker without a
    // row); feed units and special elements of subtypes 2 and 3 on rating 4
    // take "6" at position 4.
    void BuildElementReference(const CDev& element, std::wstring& reference) const;
    // Rewrites the rating code at 3 into amperes ("JNT" parts of a "JNT"
    // run); 1 when it did, 0 for short texts and numbers that are no code.
    int ExpandRatingCode(std::wstring& reference) const;
    // The base reference of a part kind; without one the joint kit (kind
    // 10, "ZJ4") and the blank parts of kinds 11 and 21, in amperes.
    std::wstring GetPartReference(int kind) override;
    // The reference of a 3000 mm "ED430" length for straight variant 1, 2
    // or 4 (4 below rating 16); empty where there is none.
    std::wstring GetRefVariant(const CDev& element, int variant) const override;
    // "l=" and LEG1 for a made-to-measure "ED" length whose split row has a
    // single LEG1 and no LEG2, followed by the reference's own parameters.
    std::wstring GetMadeToMeasureParams(const std::wstring& reference) override;
    std::optional<std::wstring> GetPriceFormula(const std::wstring& reference) const override;

    // --- Mounting side ---

    // 1 for the left side, 0 for the right. Without element the run's
    // default side (cached in the run's flags; a mode above 0 computes it
    // again). A mode of 0 or more lets the element's "MOUNT" decide ("L",
    // "R", any other letter the other side).
    int GetMountSide(const CDev* element, int mode);
    int GetMountSide(const CDev& element, int request) const override;

    // --- Geometry and pages ---

    // The base sizes; feed units and special elements take those of their
    // device-housing row (the offset turned to the unit's mounting side).
    CElementSize GetElementSize(const CDev& element) const override;
    // The base pages up to the group page; with the element selected the
    // riser page of an in-line piece and the mounting page of a feed unit
    // of subtype 2; the group page last.
    using PageList = std::vector<CPageEntry>;
    PageList GetElementPages(CDev& element, const PageList& basePages);
    std::vector<CPageEntry> GetElementPageKinds(CDev& element) override;

    // The run's Calibre as a number.
    int Rating() const;

    // Set for the catalogue code "JNT".
    int m_bVariantT = 0;

private:
    void Init(std::wstring_view variant);
};
