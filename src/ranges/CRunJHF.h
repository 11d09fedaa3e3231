#pragma once
// A run of range JHF: catalogue code "JHF", without a variant letter. One
// table set serves every JHF run; it has no protection degrees and no
// derating, and its second option list holds the earth conductors. A JHF
// run reads its tables in its own InitRun, which its constructor calls after
// the base's.
//
// A JHF reference is a 22-character text: the catalogue code at 0-2 ("JH0"
// for the parts a type pattern names so), the rating code at 3-4, the
// element code at 5-6, the neutral digit at 7 (the run's "Neutral" times the
// first rating digit, rounded up), the length class or position at 8, "A" at
// 9 when option letters follow from 10, the run's "Ground" from 13 and its
// "Treatment" from 19. No operation reads or writes past a text's end.

#include "runs/CRun.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>
#include <string>

class CRangeTableSet;

class CRunJHF : public CRun {
public:
    explicit CRunJHF(CPavinDoc* document = nullptr);

    static const CRangeTableSet& TableSet();

    // Pages, catalogue code, tables and default properties of the range.
    void InitRun() override;
    // The neutral side goes back to "0"; then the run is reset, handed a
    // JHF split engine and calculated (a mode below 0 only resets).
    int Compute(int mode) override;

    // --- References ---

    // The base prefix, the neutral digit at 7, "Ground" from 13 and
    // "Treatment" from 19, and "A" at 9 unless 9 to the end is blank.
    void FillRefPrefix(std::wstring& reference) const override;
    // The element's reference pattern laid over the template: the 1-based
    // position of the type-table row used, the element's type for types 2
    // to 6, 0 when no row serves (the template then carries the "Z" marker).
    int BuildElementReference(const CDev& element, std::wstring& reference) const;
    // The base reference of a part kind; without one kind 11 "JH0 6CB",
    // 12 "JH0 6CB311571" (rating into the blanks), 13 "JH003RT1".
    std::wstring GetPartReference(int kind) override;
    // The reference of a 5000 or 3000 mm "EA"/"ED" length for straight
    // variant 0 ("A") or 1 ("D"); empty where there is none.
    std::wstring GetRefVariant(const CDev& element, int variant) const override;
    // Squeezes the null characters out of the first 23 positions and pads
    // the text with blanks to 45 characters.
    void CleanReference(std::wstring& reference) override;
    // The 22-character pattern of a reference buffer: "?" where the buffer
    // holds a null character or ends.
    static std::wstring ToPattern(const std::wstring& buffer);

    // --- Prices ---

    // The base expression (a feed unit's "6AK" cover term rebuilt from the
    // unit's reference); for an optioned JHF reference without one, its
    // option terms and length term around its first 9 characters.
    std::optional<std::wstring> GetPriceFormula(const std::wstring& reference) const override;
    // The base expression, else the reference's first 9 characters with one
    // "+JGJH<rating>_OPTION_<letter>" term per option letter.
    const std::wstring* GetRefFormula(const std::wstring& reference) override;

    // --- Geometry and pages ---

    // The base sizes; a branch fitting's junction box beside it, feed units
    // and special elements the sizes of their device-housing row.
    CElementSize GetElementSize(const CDev& element) const override;
    // The part boxes of feed units of subtypes 3 to 5: the cable box (7),
    // the cover (8), the conductor terminals (10 to 13), the gland plate
    // (14) and the seal (15). Returns 1 for a terminal, 3 for the cover.
    int GetComponentBox(const CDev& element, int n, CComponentBox& box) const override;
    // The base pages up to the group page; with the element selected the
    // variant page of a feed unit of subtype 3 or 5 (before the feed page),
    // the riser page of an in-line piece and the elbow page of an elbow;
    // the group page last.
    using PageList = std::vector<CPageEntry>;
    PageList GetElementPages(CDev& element, const PageList& basePages);
    std::vector<CPageEntry> GetElementPageKinds(CDev& element) override;

    // The run's Calibre as a number.
    int Rating() const;

private:
    // The run's "Neutral" read as a number (0 without one).
    double NeutralNumber() const;

    // The buffer GetRefFormula's answer lives in.
    std::wstring m_strRefFormula;
    // The last "Neutral" text read as a number, and its number: every
    // reference's prefix needs it, and the text is compared on each read.
    mutable std::optional<std::pair<std::wstring, double>> m_neutral;
};
