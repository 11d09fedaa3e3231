#pragma once
// A run of range JR: catalogue codes "JRA" (variant "A") and "JRC" (any
// other variant letter). Two table sets: set A for a variant beginning with
// "A", set C for any other. A JR run has the protection-degree and
// preferred-lengths (3000) run pages, and element pages for covers, riser,
// flexible connection, conductor bars and adapter.
//
// Beyond the run itself the class answers the range's questions about single
// elements: references in template form (two rating digits) and catalogue
// form (the current in amperes, the "n=" neutral parameter), accessory
// references by part kind, made-to-measure parameters, masses, the element
// page list, the sizes and part boxes of JR elements, and the conductor bars
// of connection units (spacings, flexible-bar sections, joint kinds).
// References are 22-character texts; nothing here reads or writes past the
// end of a text.

#include "ranges/CDevHousingMemo.h"
#include "ranges/CHousingKindMemo.h"
#include "runs/CRun.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CRangeTableSet;

class CRunJR : public CRun {
public:
    // A run of variant "A", without document.
    CRunJR();
    CRunJR(std::wstring_view variant, CPavinDoc* document);

    // The table set of a variant (set A for "A...", set C for any other).
    static const CRangeTableSet& TableSet(std::wstring_view variant);

    // The calculation with the JR split engine (the reset first; mode -1
    // only resets).
    int Compute(int mode) override;

    // --- References ---

    // The catalogue code and Calibre into the blanks, then the first
    // character of "Neutral" at index 7.
    void FillRefPrefix(std::wstring& reference) const override;
    // What the references of one calculation pass share, read from the run
    // once: the prefix over a blank template and the "n=" neutral parameter.
    // Valid while the run's catalogue code, Calibre, "Neutral" and tables
    // stay as they were (as they do through a pass).
    struct ReferenceBasis {
        std::wstring prefix;
        // The first character of "Neutral", put at index 7 over anything.
        std::optional<wchar_t> neutral;
        std::wstring neutralParam;
    };
    ReferenceBasis GetReferenceBasis() const;
    // The element's reference over a 22-character template (with the prefix).
    void BuildElementReference(const CDev& element, std::wstring& reference) const;
    // The same with the prefix of a basis (null: read from the run).
    void BuildElementReference(const CDev& element, std::wstring& reference, const ReferenceBasis* basis) const;
    // The reference of a part kind (catalogue form where the kind has one);
    // empty when the range has none.
    std::wstring GetPartReference(int kind) override;
    // Rewrites a template reference into its catalogue form in place: the
    // rating digits become the current in amperes (the next size up with
    // `nextSize`), an accessory's "?!" marks the housing height and width,
    // and an "A" or "C" reference gets the "n=" neutral parameter. 1 when
    // rewritten, 0 when the reference is left as it was.
    int NormalizeRating(std::wstring& reference, int nextSize) const;
    // The same with the neutral parameter of a basis (null: read from the run).
    int NormalizeRating(std::wstring& reference, int nextSize, const ReferenceBasis* basis) const;
    // The same written into `result`, the reference left as it is (with 0,
    // `result` holds nothing of use).
    int NormalizeRating(const std::wstring& reference, std::wstring& result, int nextSize,
                        const ReferenceBasis* basis) const;
    // The parameter text of a made-to-measure part from its split row ("" for
    // any other part).
    std::wstring GetMadeToMeasureParams(const std::wstring& reference) override;
    std::optional<std::wstring> GetPriceFormula(const std::wstring& reference) const override;
    const std::wstring* GetRefFormula(const std::wstring& reference) override;
    std::wstring GetRefVariant(const CDev& element, int variant) const override;
    // The unit mass of a reference; -1 when none is found or the run is not
    // calculated.
    int GetRefMass(const std::wstring& reference, qlm::CDbfTable* table, CDbfField* keyField,
                   CDbfField* massField) override;

    // The pages of the selected element: the base pages up to the group page
    // (each with mark 0), the JR pages when the element's body is selected,
    // the group page last.
    using PageList = std::vector<CPageEntry>;
    PageList GetElementPages(CDev& element, const PageList& basePages);
    // The property window's pages of the element: the base pages of every
    // run passed through GetElementPages.
    std::vector<CPageEntry> GetElementPageKinds(CDev& element) override;

    // --- Geometry and conductor bars ---

    CElementSize GetElementSize(const CDev& element) const override;
    int GetComponentBox(const CDev& element, int n, CComponentBox& box) const override;
    // The four spacings (mm) between the bars of a connection unit; zeros for
    // any other element. The letter does not change the result.
    std::array<int, 4> GetBarSpacing(const CDev& element, wchar_t letter) const override;
    bool HasBarLayouts() const override { return true; }
    // The flexible-bar section of a connection unit (element given) or row
    // `length` of the housing's bar table (element null): the row index, or
    // -1. `clearBars` lets a "BARS" width the housing does not offer be
    // removed from the element; only the calculation asks for that, every
    // other caller reads such a value as absent.
    int GetBarLayout(int& length, int& width, int& thickness, CDev* element, bool clearBars = false) const override;
    // 0, 1, 2 or 6: the accessory kind of a joint; 0 for anything else.
    static int GetJointKind(const CDev* element);
    // With port -1: 1 when a branch beyond the element is longer than
    // 89999 mm. With a port: the longest summed length through it.
    static int GetLongestBranch(const CDev& element, int port);

    // The rating code (Calibre) as a number, the first digit of "Neutral"
    // (the number of conductors) and the catalogue test of the specials.
    int Rating() const;
    int Conductors() const;
    bool IsJra() const { return GetCatalog() == L"JRA"; }
    // Rating 63, or 50 in catalogue JRA: the ratings some parts do not exist for.
    bool IsBig() const;
    // The run property read as a number (0 when missing).
    int RunNumber(std::wstring_view name) const;
    std::wstring RunText(std::wstring_view name) const;

private:
    void Init(std::wstring_view variant);
    int ConnectionBox(const CDev& element, int n, CComponentBox& box) const;
    int BarrierBox(const CDev& element, int n, CComponentBox& box) const;
    // The device-housing row of the element's body: the row of its key with
    // everything from index 12 blank; null when none matches.
    const CDevHousingRow* BodyHousing(const CRangeTables& tables, const CDev& element) const;

    // The "n=" parameter of the run's Neutral, looked up each time from the
    // run's own neutral options.
    std::wstring NeutralParam() const;

    std::wstring m_strPriceBuffer;
    // The device-housing rows of the element keys asked for so far.
    mutable CDevHousingMemo m_devHousings;
    // The rows of the body keys by element kind; while Compute runs, a kind
    // once checked against the run is taken without checking it again.
    mutable CHousingKindMemo m_sizes;
};

// The JR joint flags of an element (bit 0: the alternate "F" housing).
constexpr int kJRAlternateHousing = 1;
