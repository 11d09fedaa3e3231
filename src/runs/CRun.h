#pragma once
// One busway run of a design document: a tree of linked elements growing
// from one start element, side elements (quantity lines and tap-off units),
// the linear-length lines that sum the straight lengths per rating and
// straight variant, the run's bill-of-materials grid and its properties.
// The range classes derive from it; a plain CRun stands for a run whose range
// the program does not know.

#include "document/CObjWithProp.h"
#include "document/CPriceLine.h"
#include "runs/CPlaceholderPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CArchive;
class CBOMGrid;
class CDev;
class CPavinDoc;
struct CDevTypeRow;
struct CRangeTables;

// What a run tells the spreadsheet export about itself.
struct CRunStatistics {
    std::int32_t m_bWideVariant = 0; // some path element has a straight variant above 2
    std::int32_t m_nLength = 0;      // total catalogue length of the path elements
    std::int32_t m_nBends = 0;       // path elements of types 2 to 6
    std::int32_t m_nTapOffs = 0;     // tap-off units that can be placed
    std::int32_t m_nReserved = 0;
};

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
    // Removes the "VOz2_" properties of the run, its elements and its lines.
    virtual void RemoveCatalogProps();

    // The generic label of an element type and subtype from the type table.
    virtual std::wstring GetDeviceLabel(int type, int subtype) const;
    // The labels of the type table one after another (restart from the
    // first with `restart`); null after the last.
    virtual const std::wstring* NextDeviceLabel(bool restart);
    // The 1-based position of the last type-table row of the type's
    // category, searching from the end; 0 when none.
    int TypeHasVariants(int type) const;
    static int ElementTypeToCategory(int type);
    virtual void CleanReference(std::wstring& /*reference*/) {}
    virtual const std::wstring* GetRefFormula(const std::wstring& /*reference*/) { return nullptr; }
    virtual int CheckSpecialElement(const CDev* /*element*/) { return 0; }
    virtual std::wstring GetMadeToMeasureParams(const std::wstring& /*reference*/) { return {}; }
    virtual std::wstring GetRefVariant(const CDev& element, int variant) const;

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
    // Deletes the tap-off units whose host is the element.
    void DetachTapOffUnits(const CDev* host);
    // Placed elements with exactly that reference (tap-off units only once
    // the run is calculated) and placed linear-length lines with it.
    int CountElements(std::wstring_view reference) const;
    // The start element: the last placed element of type 0 without parent.
    CDev* GetOrigin() const;
    // A depth-first walk of the path from the start element that leaves the
    // other branches of a junction pending and returns the junction again
    // before each resumed branch. `restart` begins a new walk.
    CDev* NextPathElement(bool restart, bool straightFirst);
    // The property of the last element, else of the first linear-length
    // line, carrying the reference.
    const std::wstring* GetElementProp(std::wstring_view reference, std::wstring_view name) const;
    // The reference of a linear-length line: the generic label of a straight
    // of its variant, " - " and its total length in the document's units.
    std::wstring MakeLinearReference(const CDev& line) const;
    // Rebuilds every linear-length line's reference after a unit change.
    void RenameLinearLengths();

    // Access.
    CPavinDoc* GetDocument() const { return m_pDoc; }
    void SetDocument(CPavinDoc* document) { m_pDoc = document; }
    CBOMGrid& GetGrid() const { return *m_pGrid; }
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
    // for a run of no range.
    const CRangeTables* GetRangeTables() const { return m_pTables.get(); }

    // The run's own pages: the name and catalogue pages of every run, then
    // those of its range.
    const std::vector<std::unique_ptr<CPlaceholderPage>>& GetRunPages() const { return m_pRunPages; }
    // The element page of a slot: 0 to 6 those of every run, 7 and up the
    // range's; null for an empty slot or one outside 0 to 15.
    CPlaceholderPage* GetElementPage(int slot) const;
    static constexpr int kElementPageSlots = 16;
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
    // The base initialisation: catalogue empty, the default element-type
    // table, the element pages of every run in slots 0 to 6.
    virtual void InitRun();

    // The run pages (the range classes append theirs) and the element page
    // slots.
    std::vector<std::unique_ptr<CPlaceholderPage>> m_pRunPages;
    std::array<std::unique_ptr<CPlaceholderPage>, kElementPageSlots> m_pElementPages;

private:
    void CommonInit();
    void MarkDocumentModified() const;
    std::unique_ptr<CDev> NewElement();
    void ReadElements(CArchive& ar);
    void WriteElements(CArchive& ar);

    CPavinDoc* m_pDoc = nullptr;
    CDev* m_pCurrent = nullptr;
    std::unique_ptr<CBOMGrid> m_pGrid;
    std::vector<std::unique_ptr<CDev>> m_arrDevs;
    // The members of m_arrDevs, so that adding needs no search of the list.
    std::unordered_set<const CDev*> m_elementSet;
    std::vector<std::unique_ptr<CDev>> m_arrLinear;
    std::unique_ptr<CDev> m_pStartMarker;
    std::wstring m_strName;
    std::wstring m_strComment;
    std::wstring m_strCatalog;
    std::wstring m_strCalibre;
    std::shared_ptr<const CRangeTables> m_pTables;
    std::shared_ptr<const CRangeTables> m_pDefaultTypes;
    bool m_bDestroying = false;
    std::size_t m_nLabelCursor = 0;

    // The path walk's state.
    CDev* m_pPathNext = nullptr;
    CDev* m_pPathResume = nullptr;
    std::vector<CDev*> m_arrPathPending;
};
