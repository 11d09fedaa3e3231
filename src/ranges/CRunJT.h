#pragma once
// A run of range JT: catalogue codes "JTA" (variant "A") and "JTC" (any
// other variant letter; the document only ever passes "C"). Two table sets:
// set A for the variant "A", set C for every other letter. A JT run has the
// range's run pages (protection degree, thermal, preferred lengths 4000 and
// 2000, supports) and element pages (covers, riser, flexible connection,
// adapter), and its own default properties.
//
// Beyond the run itself the class answers the range's questions about single
// elements: the element options "EH44", "ED31" and "ETFT", the element page
// list, bar spacings, breaker and adapter references, every JT part
// reference, pricing expressions, made-to-measure parameters, unit masses
// and the sizes and part boxes of JT elements. References are 22-character
// texts; nothing here reads or writes past the end of a text.

#include "ranges/CDevHousingMemo.h"
#include "ranges/CHousingKindMemo.h"
#include "runs/CRun.h"

#include <array>
#include <string>
#include <string_view>

class CRangeTableSet;

class CRunJT : public CRun {
public:
    // A run of variant "A", without document.
    CRunJT();
    CRunJT(std::wstring_view variant, CPavinDoc* document);

    // After loading, a Calibre "30" becomes "32" and "JT_ED_STEP" is
    // emptied; storing is the base's.
    void Serialize(CArchive& ar) override;

    // Calculates the run with a JT split engine made for this calculation
    // (below 0: only the reset).
    int Compute(int mode) override;

    // The table set of a variant (set A for "A", set C for any other).
    static const CRangeTableSet& TableSet(std::wstring_view variant);

    // --- Element options ---

    // The options of an element's owning element: a value below 0 reads
    // (1 when set), 0 clears, anything else sets (1). "EH44" exists only on
    // JTA runs of Calibre 25 with "Neutral" 6, 7 or 8; elsewhere it reads 0
    // and writes nothing.
    int OptionEH44(CDev& element, int value);
    int OptionED31(CDev& element, int value);
    int OptionETFT(CDev& element, int value);
    int ElementOption(std::wstring_view option, CDev& element, int n) override;

    // The pages of the selected element: the base pages up to the group
    // page (each with mode 0), the JT pages when the element's body is
    // selected, the group page last.
    using PageList = std::vector<CPageEntry>;
    PageList GetElementPages(CDev& element, const PageList& basePages);
    // The property window's pages of the element: the base pages of every
    // run passed through GetElementPages.
    std::vector<CPageEntry> GetElementPageKinds(CDev& element) override;

    // --- Feed units ---

    // The four bar spacings of a feed unit in millimetres; mode 'A' plain,
    // 'C' with the cover geometry (two cover values, the cover height and
    // the extra length). Zeros for other elements.
    std::array<int, 4> GetBarSpacing(const CDev& element, wchar_t mode) const override;
    // The breaker reference of a feed unit with a breaker; kind and side
    // below 0 come from the element's code. Empty for anything else.
    std::wstring GetBreakerRef(const CDev& element, bool readProperty, int kind, int side) const override;
    // The adapter codes towards ranges JHF and JGF for the run's rating;
    // `inOut` selects on entry and receives the adapter index (-1 when the
    // rating has none, -2 when the element's direction does not take one).
    std::wstring GetAdapterRef(const CDev& element, int& inOut) const override;

    // --- References ---

    // The catalogue code and Calibre into the blanks, then the neutral digit
    // at 7 ("8" written "6").
    void FillRefPrefix(std::wstring& reference) const override;
    // The 22-character reference of an accessory kind; empty when the range
    // has none.
    std::wstring GetPartReference(int kind) override;
    // Rewrites the two-digit rating code into the current in amperes (the
    // housing height for "JTB" references); 1 when it did.
    int ExpandRatingCode(std::wstring& reference) const;
    // The reference of an element over a 22-character template.
    void BuildElementReference(const CDev& element, std::wstring& reference) const;
    // The element's reference in another straight variant (0 T, 1 D, 2 B,
    // 4 H); empty when it has none.
    std::wstring GetRefVariant(const CDev& element, int variant) const override;

    // --- Prices and masses ---

    // The base expression; in JTA the two characters after each "JT0" take
    // the next rating code above the run's.
    std::optional<std::wstring> GetPriceFormula(const std::wstring& reference) const override;
    // The base expression without that replacement; null when none.
    const std::wstring* GetRefFormula(const std::wstring& reference) override;
    // The dimension parameters of a made-to-measure reference from its
    // split row, followed by the reference's own parameters.
    std::wstring GetMadeToMeasureParams(const std::wstring& reference) override;
    // The unit mass of a reference (the article table's unit); -1 when it
    // cannot be found or the run is not calculated.
    int GetRefMass(const std::wstring& reference, qlm::CDbfTable* table, CDbfField* keyField,
                   CDbfField* massField) override;

    // --- Geometry ---

    // The body size of a JT element from the housing and device-housing
    // tables. An element the run's catalogue, rating and neutral cannot hold
    // falls back to its generic subtype and reference (the document is
    // marked modified).
    CElementSize GetElementSize(const CDev& element) const override;
    // The part boxes of feed units (covers, flexible connections,
    // transformer package), of the JTA 25 specials and of fire-barrier
    // kits. Returns the component kind.
    int GetComponentBox(const CDev& element, int n, CComponentBox& box) const override;

    // The rating code (Calibre) as a number and the catalogue tests the
    // rules share.
    int Rating() const;
    bool IsJta() const { return GetCatalog() == L"JTA"; }
    bool IsJtc() const { return GetCatalog() == L"JTC"; }
    // Calibre 63, or 50 in catalogue JTA.
    bool IsBig() const;
    // The run property read as a number (0 when missing).
    int RunNumber(std::wstring_view name) const;

private:
    void Init(std::wstring_view variant);
    bool ReadOption(const CDev& element, std::wstring_view key, bool strictKits) const;
    bool ReadED31(const CDev& element) const;
    bool HasEH44() const;
    // Whether the element's type and subtype may stand in this run.
    bool IsValidElement(const CDev& element) const;
    void FallBack(const CDev& element) const;
    // The last device-housing row matching the element's key; null when
    // none does or without tables.
    const CDevHousingRow* BodyRow(const CDev& element, const CRangeTables* tables) const;
    int CoverBox(const CDev& element, int n, CComponentBox& box) const;
    int SpecialBox(const CDev& element, int n, CComponentBox& box) const;
    int TransformerBox(const CDev& element, int n, CComponentBox& box) const;
    int KitBox(const CDev& element, int n, CComponentBox& box) const;

    std::wstring m_strRefFormula;
    // The device-housing rows of the element keys asked for so far.
    mutable CDevHousingMemo m_devHousings;
    // The rows of the element kinds whose key needs nothing but the kind.
    mutable CHousingKindMemo m_housingKinds;
};
