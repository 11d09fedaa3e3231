#pragma once
// One busway run of a design document: a tree of linked elements growing
// from one start element, side elements (quantity lines and tap-off units),
// the linear-length lines that sum the straight lengths per rating and
// straight variant, the run's bill-of-materials grid and its properties.
// The range classes derive from it; a plain CRun stands for a run whose range
// the program does not know.

#include "document/C3DPoint.h"
#include "document/CObjWithProp.h"
#include "document/CPriceLine.h"
#include "runs/CElementSet.h"
#include "runs/CHousingSizeMemo.h"
#include "runs/CSplitRowIndex.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CArchive;
class CBomViewLink;
class CBillOfMaterials;
class CRunBillOwner;
class CDbfField;
class CDev;
class CPavinDoc;
class CSplitEngine;
struct CDevTypeRow;
struct CHousingRow;
struct CRangeTables;
struct CSplitRow;

namespace qlm {
class CDbfTable;
} // namespace qlm

// A joint mark of a JT run kept across a calculation: the element of types 0
// to 6 behind the marked joint (the anchor), the direction from the anchor
// toward the joint, the joint's straight variant, the joint's ordinal among
// the placed joints of that variant counted from the anchor (the joint
// included) and the mark (code bits 12 to 15).
struct CJointMark {
    CDev* m_pAnchor = nullptr;
    int m_nPort = 0;
    int m_nVariant = 0;
    int m_nOrdinal = 0;
    int m_nMark = 0;
};

// What a run tells the spreadsheet export about itself.
struct CRunStatistics {
    std::int32_t m_bWideVariant = 0; // some path element has a straight variant above 2
    std::int32_t m_nLength = 0;      // total catalogue length of the path elements
    std::int32_t m_nBends = 0;       // path elements of types 2 to 6
    std::int32_t m_nTapOffs = 0;     // tap-off units that can be placed
    std::int32_t m_nReserved = 0;
};

// What a range gives for an element's boxes: its length along the run, its
// housing's width and height, three further sizes and a local offset (the
// first coordinate along the run).
struct CElementSize {
    int m_nLength = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::array<int, 3> m_nExtra{};
    C3DPoint m_ptOffset;
};

// One part box a range describes for an element (box slots 7 to 24): three
// local extents (the first along the run; a negative first extent asks for
// the element colour of kind 0), a local offset and the box's style word.
// Three zero extents mean no box in that slot.
struct CComponentBox {
    std::array<int, 3> m_nExtent{};
    C3DPoint m_ptOffset;
    std::uint32_t m_nStyle = 0;
};

class CDevStateContext;
class CRunCalculation;
struct CCalculationPlan;

class CRun : public CObjWithProp {
public:
    // Flags bit 0: the run is started (it has its start element). The file
    // keeps bits 0 to 11.
    static constexpr std::uint32_t kFlagStarted = 1;
    static constexpr std::uint32_t kFileFlags = 0xFFF;

    CRun();
    explicit CRun(CPavinDoc* document);
    ~CRun() override;

    // The run record of the ".run" file (the document writes the range key
    // before it).
    void Serialize(CArchive& ar) override;

    // Property window: the next and previous run of the document; Select
    // makes the target the document's current run.
    CObjWithProp* GetNext() override;
    CObjWithProp* GetPrev() override;
    void Select(CObjWithProp* target, int how) override;
    // Clears the element selection, then tells the property window (1025
    // show, 1026 going away) about the run.
    int NotifyPropWindow(int code);

    // "Name", "Comment", "Catalog" and "Calibre" from the fields, any other
    // name from the property list.
    const std::wstring* GetProp(std::wstring_view name) const;
    // Marks the document modified; then "Name", "Comment" and "Calibre" go
    // to the fields (0 when unchanged), any other name to the property list.
    int SetProp(const std::wstring& name, const std::wstring& value);

    // --- The operations a range replaces, in the order of the range
    // classes' tables. Look-ups return their rows and texts by value. ---

    // The base initialisation: catalogue empty, the default element-type
    // table, no range tables, the element pages of every run in slots 0 to
    // 6.
    virtual void InitRun();
    // Calculates the run with the engine the range handed over (SetEngine):
    // a mode below 0 only resets the run (0); 0 calculates once; above 0
    // also offers the calculation-errors dialog and calculates again while
    // the user fixes a length there. 1 after a calculation; 0 without a
    // catalogue or without an engine. The engine is gone afterwards, on
    // every way out. The ranges override it to create their engine between
    // the reset and the calculation.
    virtual int Compute(int mode);
    // The reference of part kind n: the reference template with the
    // pattern of the type table's ID-80 row of SUBID n laid over it; empty
    // when there is no such row.
    virtual std::wstring GetPartReference(int kind);
    // The automatic supports of a calculation (run property "SupportAuto"
    // "1"): "SupportPlus" per fitting and one per "SupportPas" of counted
    // length, kit supports on risers, "TR4" pieces; added as special
    // elements of part kinds 0, 1, 2, 31 and 33. At most kMaxSupports
    // supports, whatever the properties hold.
    virtual void ComputeSupports();
    static constexpr int kMaxSupports = 10000;
    // The first split row whose pattern matches the reference; a row of
    // empty texts when none matches or the run has no split table.
    virtual CSplitRow FindSplitRow(const std::wstring& reference) const;
    // The same row without a copy (corrected as the range corrects its
    // rows): it lives while the run keeps its tables; null when none
    // matches.
    const CSplitRow* LookUpSplitRow(std::wstring_view reference) const;
    // The mass of a reference from the article table (sought on the table's
    // selected tag); -1 when a table argument is missing or the reference
    // has no record.
    virtual int GetRefMass(const std::wstring& reference, qlm::CDbfTable* table, CDbfField* keyField,
                           CDbfField* massField);
    // The dimension parameters of a made-to-measure reference; empty in the
    // base.
    virtual std::wstring GetMadeToMeasureParams(const std::wstring& /*reference*/) { return {}; }
    // The side code 0..4 of an element's end between ports a and b (b -1:
    // b := a, a := the parent port), turned by the element's orientation and
    // `turns` more quarter turns.
    virtual int GetConnectionSide(const CDev& element, int a, int b, int turns) const;
    // The sizes from which an element's boxes are built.
    virtual CElementSize GetElementSize(const CDev& element) const;
    // The part box of slot n (7 to 24); the base has none. `box` comes in
    // with the caller's style word. Returns the box's part tag.
    virtual int GetComponentBox(const CDev& element, int n, CComponentBox& box) const;
    // Lays the upper-cased catalogue code and then, from position 3, the
    // rating over the blanks of a reference template.
    virtual void FillRefPrefix(std::wstring& reference) const;
    virtual void CleanReference(std::wstring& /*reference*/) {}
    // The generic label of an element type and subtype from the type table.
    virtual std::wstring GetDeviceLabel(int type, int subtype) const;
    // The type table's label of an element type and subtype without a copy
    // (it lives while the run keeps its tables); null where GetDeviceLabel
    // makes up its "#[type,subtype]" text.
    const std::wstring* FindDeviceLabel(int type, int subtype) const;
    // The labels of the type table one after another (restart from the
    // first with `restart`); null after the last.
    virtual const std::wstring* NextDeviceLabel(bool restart);
    // The pricing formula of a linear-length line's or a generic element's
    // reference; none without a matching formula row.
    virtual std::optional<std::wstring> GetPriceFormula(const std::wstring& reference) const;
    virtual const std::wstring* GetRefFormula(const std::wstring& /*reference*/) { return nullptr; }
    // Removes the "VOz2_" properties of the run, its elements and its lines.
    virtual void RemoveCatalogProps();
    // The pages the property window shows for the selected element or
    // port, in tab order: the element page slots the run lists for it.
    virtual std::vector<CPageEntry> GetElementPageKinds(CDev& element);
    // Whether the element-type row of the element's subtype asks for the
    // feed element page (a sub-identifier of 100 or more).
    bool HasFeedPage(const CDev& element) const;
    // The element's reference when its straight variant is `variant`, else
    // an empty text.
    virtual std::wstring GetRefVariant(const CDev& element, int variant) const;
    virtual int CheckSpecialElement(const CDev* /*element*/) { return 0; }
    // Turns a special element into its other form (mode 1 made to measure,
    // -1 standard) and returns the mode; 0 when there is nothing to convert
    // (the base knows no special elements).
    virtual int CheckSpecialElement(CDev* /*element*/, int /*mode*/) { return 0; }

    // --- Bars, breakers and adapters of feed and connection units ---

    // The four bar spacings (mm) of a feed or connection unit ('A' plain,
    // 'C' with the cover geometry where the range has one); zeros where the
    // range has none.
    virtual std::array<int, 4> GetBarSpacing(const CDev& /*element*/, wchar_t /*mode*/) const { return {}; }
    // Whether the range's connection units have a flexible-bar section
    // (GetBarLayout answers).
    virtual bool HasBarLayouts() const { return false; }
    // The flexible-bar section of a connection unit (element given) or row
    // `length` of the bar table (element null): the row index, or -1;
    // `clearBars` lets the calculation remove a width the housing does not
    // offer. The base has no bar table: 0, nothing written.
    virtual int GetBarLayout(int& /*length*/, int& /*width*/, int& /*thickness*/, CDev* /*element*/,
                             bool /*clearBars*/ = false) const
    {
        return 0;
    }
    // The breaker reference of a feed unit with a breaker (kind and side
    // below 0 from the element's code); empty where the range has none.
    virtual std::wstring GetBreakerRef(const CDev& /*element*/, bool /*readProperty*/, int /*kind*/,
                                       int /*side*/) const
    {
        return {};
    }
    // The adapter codes of an adapter element; `inOut` selects on entry and
    // receives the adapter index. Empty (and `inOut` unchanged) where the
    // range has no adapters of this kind.
    virtual std::wstring GetAdapterRef(const CDev& /*element*/, int& /*inOut*/) const { return {}; }
    // The mounting side of an element (ranges JN and JS): with -1, 2 when
    // the element has a third side; with 0, its side 0, 1 or 2 from its
    // "MOUNT", else its default side. The base knows one side: 0.
    virtual int GetMountSide(const CDev& /*element*/, int /*request*/) const { return 0; }
    // The JT element options "ED31", "EH44" and "ETFT" of an element's
    // owning element (n < 0 asks, 0 removes, > 0 sets); the base knows none
    // and answers 0.
    virtual int ElementOption(std::wstring_view /*option*/, CDev& /*element*/, int /*n*/) { return 0; }

    // --- Table look-ups of the base ---

    // The 1-based position of the last type-table row of the type's
    // category, searching from the end; 0 when none.
    int TypeHasVariants(int type) const;
    static int ElementTypeToCategory(int type);
    // The housing row of a rating (empty: the run's Calibre); the default
    // row (150 x 150) when the run has no housing table or no row serves.
    CHousingRow GetHousing(const std::wstring& rating) const;
    // Reads "first-last" (or a single number, which gives both); -1 where
    // a number is missing or unreadable.
    static void ParseRange(std::wstring_view text, int& first, int& last);
    // Two references joined by "-" (at least 19 characters before the first
    // blank, "J" first, "-" at index 12, 13 and 14 repeating 0 and 1).
    static int IsJoinedReference(std::wstring_view reference);
    // The length a joined reference encodes: -1 when not joined, 0 for a
    // range without a decoder.
    static int JoinedRefLength(std::wstring_view reference);
    // Turns "a=10,b=20" into "x=10,20" ("a" or "l" before the first "="
    // becomes "x"; ",b=", ",c=", ",d=" lose their keys).
    static void GetRefParamsText(std::wstring& text);

    // 1 when the run's catalogue, rating and neutral are installed (an empty
    // catalogue counts as known), else 0.
    int RunsKnownCatalog() const;
    // The statistics of the spreadsheet export; only zeros with `skip`.
    void GetStatistics(CRunStatistics& record, bool skip);

    // Element list.
    int IndexOfElement(const CDev* element) const;
    // Takes ownership (unless it is already in the list) and adds the
    // element's grid line where its type and flags ask for one.
    void AddElement(std::unique_ptr<CDev> element);
    // Gives the element back to the caller, taking its grid line off.
    std::unique_ptr<CDev> RemoveElement(CDev* element);
    // Removes and deletes the element.
    void DeleteElement(CDev* element);
    // The tap-off placement's detach: a unit's lines leave the grid; an
    // element of type 0 to 6 takes the units anchored on it along.
    void DetachTapOffUnits(const CDev* element);
    // Placed elements with exactly that reference (tap-off units only once
    // the run is calculated) and placed linear-length lines with it.
    int CountElements(std::wstring_view reference) const;
    // The start element: the last placed element of type 0 without parent.
    CDev* GetOrigin() const;
    // A depth-first walk of the path from the start element that leaves the
    // other branches of a junction pending and returns the junction again
    // before each resumed branch. `restart` begins a new walk. The walk
    // enters no more elements than the run has, whatever the links say.
    CDev* NextPathElement(bool restart, bool straightFirst);
    // The property of the last element, else of the first linear-length
    // line, carrying the reference.
    const std::wstring* GetElementProp(std::wstring_view reference, std::wstring_view name) const;
    // The reference of a linear-length line: the generic label of a straight
    // of its variant, " - " and its total length in the document's units.
    std::wstring MakeLinearReference(const CDev& line) const;
    // Rebuilds every linear-length line's reference after a unit change.
    void RenameLinearLengths();
    // The picture of the last element, else the first linear-length line,
    // carrying the reference; null when none.
    const void* GetElementPicture(std::wstring_view reference) const;
    // Sets the property on every element and linear-length line carrying
    // the reference; the AND of the single results (1 when none matched).
    int SetPropByName(std::wstring_view reference, const std::wstring& name, const std::wstring& value);
    // Moves every placed element of the old reference to the new one, a
    // grid count at a time.
    void ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference);

    // --- Quantities: what the bill and its grid's editor change ---

    // Brings the run's count of the (trimmed) reference to n: one per placed
    // element and placed linear-length line plus the quantity of each
    // unplaced quantity element. The bill is not touched. While the run adds
    // grid lines for elements it has just changed (AddGridLine, RemoveGridLine) the count
    // already matches and nothing is done.
    void SetQuantity(const std::wstring& reference, int n);
    // Adds n to the reference's grid line for elements the run has just
    // added or changed, without writing the quantity back.
    void AddGridLine(const std::wstring& reference, int n);
    // Takes n from the reference's grid line for an element the run is
    // changing itself (its calculation), without writing the quantity back.
    void RemoveGridLine(const std::wstring& reference, int n);
    // Adds n to the unplaced quantity element of the reference, or makes
    // one (copying the properties of an element or line that carries it).
    void AddQuantity(const std::wstring& reference, int n);
    // Takes n off one unplaced quantity element of the reference, deleting
    // it when it holds no more than n.
    void RemoveQuantity(const std::wstring& reference, int n);

    // --- Linear-length lines ---

    // Adds a (signed) length to the line of the rating and straight variant,
    // making the line or deleting it at 0, and keeps its grid line in step.
    void AddLinearLength(const std::wstring& rating, int length, int variant);
    // The index of the line of that rating and straight variant; -1 when
    // none.
    int FindLinearLength(std::wstring_view rating, int variant) const;
    // Gives the path the run's default straight variant ("DroitParDefaut")
    // except the variants the mask keeps, and sums the lines again.
    void ApplyDefaultStraight(int keepMask);

    // --- Run-wide edits along the path ---

    // UpdateState(flag) on every placed element (and every joint).
    void UpdateAll(int flag);
    // Realigns the tree from the start element and validates the tap-off
    // units.
    void RefreshOrigin();
    // The same, painting as UpdateAll(0) before it would: each element the
    // walk reaches before its boxes are laid out; where units are validated,
    // every other one before that. The elements left are the caller's to
    // paint (CDevStateContext::PaintIfLeft) as its own walk meets them.
    void RefreshOrigin(CDevStateContext& paint);
    // Leaves the run's UpdateAll(0) to the document's next rebuild, which
    // paints the elements as it lays them out; false once it has.
    void PaintOnRebuild(bool paint) { m_bPaintOnRebuild = paint; }
    bool PaintsOnRebuild() const { return m_bPaintOnRebuild; }
    // The element (default: the start element) takes the run's housing
    // size; with `clear` the run's "RAL" goes first and the section options
    // are removed.
    void ApplyHousingSize(CDev* element, int clear);
    // Turns the run (16, 32, 64, 128) and re-derives the path's
    // orientations; 0 only re-derives them.
    void SetOrientation(int orientation);
    // Makes the far end of the run its start; 0 (and nothing changed) when
    // that end is no start element.
    int ReverseRun();
    // The "INV" option of an element's owning element in the JSA and JSC
    // catalogues (n < 0 asks, 0 removes, > 0 sets); 0 elsewhere.
    int OptionINV(CDev& element, int n);
    // This new run of another variant takes the old run's place: name,
    // comment, start, elements, lines, grid and labels move over. Within a
    // document the run takes the old one's place in the run list and
    // becomes current: `self`, which owns this run, is handed to the
    // document and comes back owning the old run for the caller to delete
    // (null when the document did not hold it); without a document `self`
    // is left alone. Returns 1.
    int TakeOverRun(CRun& old, std::unique_ptr<CRun>& self);

    // --- Calculation ---

    // Hands the run the engine of the calculation that follows.
    void SetEngine(std::unique_ptr<CSplitEngine> engine);
    CSplitEngine* GetEngine() const { return m_pEngine.get(); }
    // Brings the run back to its drawn state: computed joints, special
    // elements and properties go, references become generic, the straight
    // lengths are summed again into linear-length lines and the state is
    // 0; with `refreshTotals` the project totals are recomputed. A run of
    // fewer than two elements only loses its price line. Returns 1.
    int ResetRun(int refreshTotals);
    // The joint marks of JT runs (other runs return at once): 0 collects
    // them before a reset, 1 puts them back after the engine, 2 writes them
    // to "PJP" before the run is stored, 3 reads "PJP" after loading (a
    // text that does not parse drops every mark) and removes it, -1 forgets
    // the marks anchored at `element`, which goes.
    void TrackJointMarks(int kind, CDev* element = nullptr);
    const std::vector<CJointMark>& GetJointMarks() const { return m_jointMarks; }
    // Adds `count` special elements (type 13) of part kind `kind` (plus the
    // suffix), one grid line each; a kind below -1 gives each "SPECIALQTY"
    // -kind. 0 when the kind has no reference (a negative kind with a
    // suffix needs none), else 1.
    int AddSpecialDevices(int kind, int count, const std::wstring& suffix);
    // Reorders the grid: numbered references last (JT runs), the others in
    // path order, group members together; then renumbers.
    void PostProcessBom();
    // Whether the reference (trailing blanks ignored) is all digits from its
    // start, or after "JTB" in a reference of four or more characters.
    static bool IsNumberedReference(std::wstring_view reference);
    // The weight of a calculated JT or JR run from the article table: each
    // row's "VOz2_Weight" and "SUPP" as "supports/weight". 0 for other
    // runs, or when the table cannot be opened ("SUPP" then keeps the
    // support count alone).
    double ComputeWeight();

    // --- Operations other parts of the program provide ---
    // Places the run's tap-off units again; the number placed.
    int ValidateTapOffUnits();
    // Deletes the tap-off units whose reference contains the text (all for
    // an empty text).
    void RemoveTapOffsByText(const std::wstring& text);

    // Access.
    CPavinDoc* GetDocument() const { return m_pDoc; }
    void SetDocument(CPavinDoc* document) { m_pDoc = document; }
    // The bill of materials of the run's elements. The model changes the
    // bill, which tells the view that shows it (a grid of the document's
    // bill-of-materials view).
    CBillOfMaterials& GetBill() const { return *m_pBill; }
    // The document's bill-of-materials view (null when none), and whether
    // the run's bill is shown on screen.
    CBomViewLink* GetBomView() const;
    bool IsGridShown() const;
    const std::vector<std::unique_ptr<CDev>>& GetElements() const { return m_arrDevs; }
    const std::vector<std::unique_ptr<CDev>>& GetLinearLines() const { return m_arrLinear; }
    CDev* GetStartMarker() const { return m_pStartMarker.get(); }
    void SetStartMarker(std::unique_ptr<CDev> marker);
    CDev* GetCurrentElement() const { return m_pCurrent; }
    void SetCurrentElement(CDev* element) { m_pCurrent = element; }
    // Adds a linear-length line as read or built elsewhere (no grid line).
    CDev& AddLinearLine(std::unique_ptr<CDev> line);
    const std::wstring& GetCatalog() const { return m_strCatalog; }
    // The catalogue code; set by the range classes (and for runs read from a
    // file before their range class exists).
    void SetCatalog(std::wstring catalog) { m_strCatalog = std::move(catalog); }
    const std::vector<CDevTypeRow>& GetDevTypes() const;
    void SetRangeTables(std::shared_ptr<const CRangeTables> tables);
    // The range tables the run shares with the runs of its table set; null
    // for a run whose range gives none.
    const CRangeTables* GetRangeTables() const { return m_pTables.get(); }

    // The run's own pages: the name and catalogue pages of every run, then
    // those of its range.
    std::span<const CPageEntry> GetPageKinds() const override { return m_runPages; }
    // The element page of a slot: 0 to 6 those of every run, 7 and up the
    // range's; null for an empty slot or one outside 0 to 15.
    const CPageEntry* GetElementPage(int slot) const;
    static constexpr int kElementPageSlots = 16;
    // The range's preferred straight lengths in millimetres (0: none), which
    // its lengths page offers.
    const std::array<int, 4>& GetPreferredLengths() const { return m_preferredLengths; }
    // While the run deletes its elements, they leave its lists alone.
    bool IsDestroying() const { return m_bDestroying; }

    // The run's name generator: A .. Z, AA, AB .. AZ, BA .. ZZ, AAA.
    static std::wstring NextRunName(const std::wstring& name);

    std::uint32_t m_nFlags = kFlagStarted;
    int m_nModified = 0;   // the run's modified mark
    int m_nOrientation = 0;
    int m_bCalcAllowed = 0;
    int m_nState = 0;      // 0 not calculated, 1 with remarks, 2 without
    int m_nCatalogStatus = 1;
    CPriceLine m_PriceLine;

protected:
    // The range's corrections of a split row as its look-ups answer it; the
    // shared row never changes. None in the base.
    virtual void CorrectSplitRow(CSplitRow& /*row*/) const {}

    // The run pages (the range classes append theirs), the element page
    // slots and the preferred lengths.
    std::vector<CPageEntry> m_runPages;
    std::array<std::optional<CPageEntry>, kElementPageSlots> m_elementPages;
    std::array<int, 4> m_preferredLengths{};

private:
    // The calculation runs the run's own steps (reset, bill, weight) in its
    // order, and ends the engine and the wait cursor it leaves.
    friend class CRunCalculation;

    void CommonInit();
    // A new, empty bill and its grid, for a run that holds none (made, or
    // left by a take-over).
    void MakeBill();
    // Takes the other run's bill (with the view that shows it); the other
    // run gets a new one.
    void TakeBillFrom(CRun& old);
    // What a run of another range (or a variant that cannot hold the
    // element) does to an element it takes over.
    void ResetTakenElement(CDev& element);
    // The old run's properties, within one range.
    void TakeOverProperties(const CRun& old);
    void MarkDocumentModified() const;
    // The reset's two passes over the element list and its new sum of the
    // straight lengths.
    // ResetRun, as `plan` says: with the scene rebuilt at the end of a
    // calculation, the scene is left empty for it.
    int ResetToDrawing(int refreshTotals, const CCalculationPlan& plan);
    void ResetElementMarks(const CCalculationPlan& plan);
    void ResetElementProps();
    void SumLinearLengthsAgain();
    int AddSpecialDevices(int kind, int count, const std::wstring& suffix, int depth);
    // Pane 0 of the status bar and the wait cursor, through the application.
    static void ShowStatus(unsigned id);
    void BeginWait();
    void EndWait();
    std::unique_ptr<CDev> NewElement();
    void ReadElements(CArchive& ar);
    void WriteElements(CArchive& ar);

    CPavinDoc* m_pDoc = nullptr;
    CDev* m_pCurrent = nullptr;
    // What the bill asks of this run; it outlives the bill.
    std::unique_ptr<CRunBillOwner> m_pBillOwner;
    std::unique_ptr<CBillOfMaterials> m_pBill;
    std::vector<std::unique_ptr<CDev>> m_arrDevs;
    // The members of m_arrDevs, so that adding needs no search of the list.
    CElementSet m_elementSet;
    // Where the last element was found or taken out: removals one after the
    // other (a reset merging its joints) find the next element there.
    mutable std::size_t m_nIndexHint = 0;
    // How many tap-off units the list holds, so that an element that goes
    // looks for the units it hosts only when there are any.
    int m_nTapOffCount = 0;
    std::vector<std::unique_ptr<CDev>> m_arrLinear;
    std::unique_ptr<CDev> m_pStartMarker;
    std::wstring m_strName;
    std::wstring m_strComment;
    std::wstring m_strCatalog;
    std::wstring m_strCalibre;
    std::shared_ptr<const CRangeTables> m_pTables;
    std::shared_ptr<const CRangeTables> m_pDefaultTypes;
    // The split rows of m_pTables, indexed at the first look-up after the
    // tables changed.
    mutable CSplitRowIndex m_splitIndex;
    bool m_bDestroying = false;
    std::size_t m_nLabelCursor = 0;
    // Set while the run adds grid lines of its own (AddGridLine).
    int m_nOwnGridLines = 0;

    // The engine of the calculation under way; null outside one.
    std::unique_ptr<CSplitEngine> m_pEngine;
    // The joint marks between a reset and the engine's pass (JT runs), and
    // those read from a file.
    std::vector<CJointMark> m_jointMarks;
    // How many wait cursors the run's calculation holds (a reset through
    // Compute(-1) starts one that the calculation ends).
    int m_nWaits = 0;
    // The scene was left empty by the reset of Compute(-1) and waits for
    // the calculation's rebuild.
    bool m_bSceneAside = false;
    // The next rebuild paints the run (see PaintOnRebuild).
    bool m_bPaintOnRebuild = false;
    // The painting sweeps RefreshOrigin has numbered.
    std::uint32_t m_nPaintSweeps = 0;

    // The path walk's state.
    CDev* m_pPathNext = nullptr;
    CDev* m_pPathResume = nullptr;
    std::vector<CDev*> m_arrPathPending;
    // How many more elements the walk may enter.
    std::size_t m_nPathLeft = 0;

    // The housing sizes GetElementSize found, by rating.
    mutable CHousingSizeMemo m_housingSizes;
};
