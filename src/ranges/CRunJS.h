#pragma once
// A run of range JS: catalogue codes "JSA" (variant "A"), "Jsa" ("a"),
// "JSC" ("C") and "Jsc" ("c" and any other letter). The capital variants
// and family A follow from the letter. Four table sets, one per catalogue
// code, each without protection degrees or derating. The document stores a
// "JSC" run under the key "JSCnew" and a "Jsc" run under "JSC".
//
// Beyond the run itself the class names the range's parts: a JS reference
// is a 22-character text with the catalogue code in capitals at 0-2 (also in
// the small variants), the two-digit rating code at 3-4, the element code at
// 5-6, the neutral digit at 7, the length code at 8-9, the straight variant
// digits at 10-11, the run's "IP" from 13 and its "Treatment" from 19. In
// the capital variants a finished reference carries the current in amperes
// instead of the rating code ("JSA40ET450" becomes "JSA400ET450"). The
// class also answers the mounting side of an element, the SPK joint test,
// the switch of an elbow or straight between its standard and its
// made-to-measure part, the element page list and the sizes and part boxes
// of feed units. Every operation reads the shared tables as loaded and
// changes only copies of their rows; no text is read or written past its end.

#include "runs/CRun.h"

#include <array>
#include <string>
#include <string_view>

class CRangeTableSet;

class CRunJS : public CRun {
public:
    // A run of variant "A", without document.
    CRunJS();
    CRunJS(std::wstring_view variant, CPavinDoc* document);

    // The table set of a variant letter ("A", "a", "C", any other: "c").
    static const CRangeTableSet& TableSet(std::wstring_view variant);

    // Resets the run, hands the run core a JS split engine and lets it
    // calculate (a mode below 0 only resets). 1 after a calculation.
    int Compute(int mode) override;

    // --- References ---

    // The catalogue code and Calibre into the blanks, then the neutral digit
    // at 7 ("JSC" always "4"; "5" written "4"), "IP" at 13 and "Treatment"
    // at 19.
    void FillRefPrefix(std::wstring& reference) const override;
    // The reference of an element from the element-type table over a
    // 22-character template, with the JS rating, feed and mounting rules;
    // "ZZZZZZZZZZZZZZZZ" when the table has no row for the element.
    void BuildElementReference(const CDev& element, std::wstring& reference);
    // In the capital variants, rewrites the two-digit rating code at 3 into
    // the current in amperes; 1 when it did, 0 for small runs, short texts
    // and codes that name no current.
    int ExpandRatingCode(std::wstring& reference) const;
    // Whether ExpandRatingCode would rewrite the reference.
    bool HasRatingCode(std::wstring_view reference) const;
    // The 22-character reference of an accessory part kind; empty when the
    // range has none.
    std::wstring GetPartReference(int kind) override;
    // The reference the straight length would have as straight variant
    // 0 to 4; empty when that variant does not exist for it.
    std::wstring GetRefVariant(const CDev& element, int variant) const override;
    // Squeezes the null characters out of the first 23 positions and pads
    // the text with blanks to 45 characters.
    void CleanReference(std::wstring& reference) override;
    // The 22-character pattern of a reference buffer: "?" where the buffer
    // holds a null character or ends.
    std::wstring ToPattern(const std::wstring& buffer) const;

    // --- Prices, split rows and made-to-measure parts ---

    // The base expression of a bill-of-materials reference with the JS
    // rating groups laid over the references it names; none when the base
    // has none.
    std::optional<std::wstring> GetPriceFormula(const std::wstring& reference) const override;
    // The dimension parameters ("a=", "b=", "c=", "d=") of a made-to-measure
    // reference from its split row, followed by the reference's own
    // parameters; empty when the row gives none.
    std::wstring GetMadeToMeasureParams(const std::wstring& reference) override;

    // --- Mounting side and joints ---

    // 1 or 0 for the two mounting sides, 2 for a start element of subtype 2
    // in a family-A run of Calibre 10. Without element the run's default
    // side. A mode of 0 or more lets the element's "MOUNT" decide, a
    // negative mode ignores it; a mode above 0 computes the default again
    // (the run's flags cache it: bit 0x40 cached, bit 0x80 side 0).
    int GetMountSide(const CDev* element, int mode);
    // The same for the element pages, which ask through the run's base. The
    // cached default side is a memo of the run's start element, so asking
    // changes nothing a reader can see.
    int GetMountSide(const CDev& element, int request) const override;
    // 1 when the joint needs the SPK kit (JSA runs only).
    int JointNeedsSpk(const CDev& element) const;

    // --- Special elements and pages ---

    // Mode 0 asks: 0 when the element's part has no other form (or the run is
    // not calculated), -1 when it is standard and has a made-to-measure
    // form, 1 when it is made to measure and has a standard one. Mode 1 (-1)
    // turns it into its made-to-measure (standard) form in one undo step and
    // returns the mode; 0 when there is nothing to convert.
    int CheckSpecialElement(CDev* element, int mode) override;
    int CheckSpecialElement(const CDev* element) override;

    // The pages of the selected element: the base pages up to the group
    // page (each with mode 0), the JS pages, the option page when the
    // element has another form, the joint page for a tap-off unit of
    // variant 4, the group page last.
    using PageList = std::vector<CPageEntry>;
    PageList GetElementPages(CDev& element, const PageList& basePages);
    // The property window's pages of the element: the base pages of every
    // run passed through GetElementPages.
    std::vector<CPageEntry> GetElementPageKinds(CDev& element) override;

    // --- Geometry ---

    // The base sizes; for start elements and special elements the sizes of
    // their device-housing row.
    CElementSize GetElementSize(const CDev& element) const override;
    // The part boxes of feed units of subtypes 3, 8 and 9.
    int GetComponentBox(const CDev& element, int n, CComponentBox& box) const override;

    // The run's Calibre as a number.
    int Rating() const;
    // The run property read as a number (0 when missing).
    int RunNumber(std::wstring_view name) const;
    bool IsJsa() const { return m_bCapital && m_bFamilyA; }
    bool IsJsc() const { return m_bCapital && !m_bFamilyA; }

    // The capital variants "A" and "C".
    int m_bCapital = 0;
    // Family A: the variants "A" and "a".
    int m_bFamilyA = 0;

protected:
    // In the capital variants the JS leg corrections of the split rows the
    // look-ups answer (the shared row never changes).
    void CorrectSplitRow(CSplitRow& row) const override;

private:
    void Init(std::wstring_view variant);
    // The Calibre of the element (the run's when the element has none).
    int ElementRating(const CDev& element) const;
    void ApplyRating(const CDev& element, bool formA, int rating, std::wstring& reference) const;
    void ApplyFeedRules(const CDev& element, int rating, std::wstring& reference);
    void FillAccessory(int kind, int rating, std::wstring& reference) const;
    int FeedUnitBox(const CDev& element, int n, CComponentBox& box) const;
    int BreakerBox(const CDev& element, int n, CComponentBox& box) const;
    int CheckElbow(const CDev& element, const std::wstring& ref, const std::wstring& base, int t,
                   const std::wstring& code, int mode, std::wstring& next, std::wstring& params) const;
    void Convert(CDev& part, const std::wstring& base, const std::wstring& next, const std::wstring& params);
};
