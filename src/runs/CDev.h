#pragma once
// One element of a busway run: a catalogue piece placed in the run's tree
// (start element, straight length, elbow, in-line piece, joint ...) or a
// line of the run's bill of materials outside the drawing (linear-length
// line, quantity line) or a tap-off unit sitting on a host element.
//
// Placed elements form a tree through their six ports (0 -x, 1 -z, 2 +y,
// 3 -y, 4 +x, 5 +z): a child hanging at port p of its parent has entry port
// p and links back to the parent at the opposite port. Elements are owned by
// their run; the neighbour links are not ownership.

#include "document/C3DPoint.h"
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CElementType.h"
#include "document/CObjWithProp.h"
#include "runs/CBoxSlots.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
class CDevStateContext;
class CEquipmentBox;
class CPavinDoc;
class CPendingConnection;
class CRun;
struct CDevPick;
struct CElementSize;

// An element takes the names of the element types as its own
// (CDev::typeStraight ...).
class CDev : public CObjWithProp, public CBoxOwner, public CElementType {
public:
    static constexpr int kPorts = 6;
    static constexpr int kStoredBoxes = 8;   // box slots kept in the file
    static constexpr std::uint32_t kUpstreamBits = 0x03000000u;
    static constexpr std::uint32_t kTopByte = 0xFF000000u;
    static constexpr std::uint32_t kVariantBits = 0x00000F00u;
    static constexpr std::uint32_t kJointMarkBits = 0x0000F000u;
    // The marked colour: element colour kind 13 with this bit.
    static constexpr std::uint32_t kMarkedBit = 0x8000000u;
    // The most steps taken by the walks along links that do not bound
    // themselves by their run (GetWalkBound); files nest without a limit.
    static constexpr int kMaxTreeDepth = 20000;
    // The file's stand-in for a reference equal to the generic label.
    static constexpr std::wstring_view kGenericRef = L"##GenericRef##";

    // Type 1, reference "Void", entry port 1, orientation 16, all ports open,
    // counted in the bill of materials.
    CDev();
    // Copies the element's own data (type, codes, reference, placed flag,
    // run, comment, lengths, rating, position, entry port, orientation,
    // modified flag, sections, in-BOM flag, chain state, picture); no
    // properties, boxes, host or neighbours, all ports open.
    CDev(const CDev& other);
    CDev& operator=(const CDev&) = delete;
    // Takes the boxes out of the scene, deletes the element's equipment boxes
    // (when its code's top byte is set), clears the selection when it is the
    // selected element, removes the tap-off units it hosts and its labels.
    // Neighbours are neither deleted nor unlinked.
    ~CDev() override;
    // Elements come from a pool of their own: a calculation deletes and
    // makes every joint of the run.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    // A deep copy for another run: properties, data, port flags and
    // neighbour pointers as they are (the caller relinks them), copies of the
    // boxes owned by the copy, and, when `run` is given, the copy's run and a
    // copy of its equipment box in that run's document.
    std::unique_ptr<CDev> Clone(CRun* run) const;

    // The element record; children are written inside their parent's record.
    void Serialize(CArchive& ar) override;

    // Property window navigation.
    CObjWithProp* GetNext() override;
    CObjWithProp* GetPrev() override;
    CObjWithProp* GetNextSame() override;
    CObjWithProp* GetPrevSame() override;
    void Select(CObjWithProp* target, int how) override;
    // Tells the property window about this element (1025 show, 1026 gone,
    // 1027 show by a posted message). A show first takes the run's page list
    // for the element as the selection stands then.
    int NotifyPropWindow(int message);
    // The pages the property window shows for the element: those of its
    // run's list at the last show; none after a going-away message.
    std::span<const CPageEntry> GetPageKinds() const override { return m_pageKinds; }

    // "Ref", "Comment", "Calibre", "CoefGlob", "RemiseGlob", "PrixVR", the
    // stored properties, then the derived price, time and weight values.
    // Derived values live in one shared buffer until the next derivation.
    const std::wstring* GetProp(std::wstring_view name) const;
    // Marks the document modified, then sets by key; 1 when something
    // changed or was accepted.
    int SetProp(const std::wstring& name, const std::wstring& value);
    // Removes every property whose name begins with "VOz2_".
    void RemoveCatalogProps();

    // The element's index in its run's storage order (children before their
    // parent, side elements after the tree); -1 when it is not found.
    int GetIndexInRun() const;
    // The most elements a walk over this element's tree or up its parents
    // enters: as many as its run holds. A walk that would take more has met
    // links that go round (a damaged file) and stops there.
    std::size_t GetWalkBound() const;
    // The orientation a child hanging at `port` takes; -1 for the parent port.
    int GetNeighbourOrientation(int port) const;
    // The directions in which the run may be extended from this element.
    int GetPortMask() const;
    // Writes the rating over a part reference from its fourth character on.
    void ApplyCalibre(std::wstring& reference) const;

    // --- Orientation, sections and link boxes ---

    // How a child at `port` turns this element's outgoing section into its
    // own: 0..7, 7 when no turn applies.
    int GetTurnCase(int port) const;
    // Section and orientation from the parent (the element must have one).
    void DeriveSection();
    // Sets the outgoing section from two dimensions, each component keeping
    // the sign of the one it replaces.
    void SetSectionDims(int width, int height);
    // A section change of the element and its subtree; `kind` names the
    // options that depend on the section (4, 1, 2) and go with it.
    void SetSection(int width, int height, int kind);
    // Walks up to the element of the filter type (start < 0 sets the filter
    // to -start, 1 clears it) and gives it and its subtree the section;
    // with start 0 the element re-derives its section from its parent.
    // Nothing changes when no element of the filter type lies upstream.
    void SetSectionAlongRun(int width, int height, int start, int flags);
    // Sizes the two link boxes between a parent and its child.
    static void ComputeConnection(CDev& parent, CDev& child);
    // Rebuilds the boxes of the element and its whole subtree, resizing
    // every link below it.
    void RealignSubtree();
    // The same, first painting (UpdateState(0)) each element the context's
    // sweep paints, while its boxes are at hand; the context records which.
    void RealignSubtree(CDevStateContext* paint);
    // Moves the element `length` beyond its parent along its entry
    // direction; returns the changed coordinate.
    double PlaceAfterParent(int length);
    // Rebuilds the element's boxes from its run's sizes (mode 1 after a
    // section change, 0 after a move, -1 the entry port changed).
    void UpdateBoxes(int mode);
    // Sizes and places the body as UpdateBoxes does for a start, special or
    // joint element, in its frame from its entry port and orientation,
    // without the scene or the other boxes; false when the frame gives no
    // extents.
    bool PlaceFramedBody(const CElementSize& size);
    // Moves the element and everything that hangs below it by -v; with
    // `validate` the run's tap-off units are placed again afterwards.
    void MoveBy(const C3DPoint& v, bool validate);
    // Sets the drawn length and scales the catalogue length in proportion
    // (kept when the drawn length was 0). What hangs below moves along; an
    // in-line piece with `inLine` hands the difference to its child in line.
    void SetLength(int length, bool inLine);
    // Sets the shown size, rebuilds the boxes and re-sizes both links.
    void SetShownLength(int size);
    // The neighbour at the entry port; null when none.
    CDev* GetChildInLine() const;
    // The phase-order code of the element along its run.
    int GetPhaseOrder(int direction) const;

    // --- Colours ---

    // Recomputes the colours of the link boxes and the body; a box whose
    // colour is "UnKnown" keeps it unless `keepUnknown` is set.
    void UpdateState(int keepUnknown);
    // The same within a sweep over many elements of the context's run.
    void UpdateState(int keepUnknown, CDevStateContext& context);
    // Gives the boxes of slots 0 to 7 that exist the style.
    void SetBoxStyles(std::uint32_t style);

    // --- Chains, variants and references ---

    // Gives the straight section the variant, moving the lengths between the
    // run's linear-length lines.
    void SetVariant(int variant);
    // Takes a new reference (1; also when equal), moving its grid count and
    // regrouping joined references; 0 for an empty reference.
    int SetRef(const std::wstring& reference);
    // For a kit with a device-housing row: its kit length, margin and extra
    // value, and its "KITCF" offset clamped to the room the kit leaves
    // (written back when clamped). 1 when the kit has an offset.
    int ClampKitOffset(int& kitLength, int& margin, int& extra, int& offset);
    // The element whose bill-of-materials row stands for this one; null
    // while the run is not calculated or when none does.
    CDev* FindNonGenericNeighbour() const;
    // Turns the element into a straight (1) or a joint (9) in place.
    int ChangeType(int type);

    // --- Element editing ---
    // Each operation makes its whole change and returns 1 (or the new
    // element), or refuses, changing nothing, and returns 0 (or null).

    // A distance that is not a multiple of 4 grows by 4 minus its remainder
    // (the remainder keeps the distance's sign): 1001 gives 1004, -5 gives 0.
    static int RoundUp4(int distance);

    // Selects (flag 1) the element owning the box or clears (0) the
    // selection, called on `element` (null only clears). Clearing without
    // a box resets the tap-off marks. 1 when something was selected or
    // cleared.
    static int SelectBox(CDev* element, int flag, CBox* box);
    // Selects in the bill of materials the row of the selected element
    // (flag 0: no row); 1 when a row was selected.
    static int SyncBomSelection(int flag);
    // Sets the highlight of the element's boxes (only the body for an
    // in-line or start element asked with a part of 6 or more) and of its
    // subtree; 0 for a start element without parent.
    int HighlightSubtree(int part, int flag);
    // HighlightSubtree on the selected element and part; with flag 0 the
    // selection's own highlight comes back. 0 without a selection.
    static int HighlightSelectedSubtree(int flag);
    // Removes the selected element (or the marked tap-off units); 1 when
    // done.
    static int DeleteSelection();

    // Extends the run from this element (the run's current element) toward
    // the mouse with a new straight.
    int ExtendAt(CDevPick& pick);
    // Insert a special element (type 8), a kit (7) or a user joint (9) into
    // the link of the picked link box.
    int InsertSpecialAt(CDevPick& pick);
    int InsertKitAt(CDevPick& pick);
    int InsertJointAt(CDevPick& pick);
    // Inserts an elbow lying straight (type 11) into the picked link, to be
    // turned next; a picked body makes the head instead.
    int InsertBranchAt(CDevPick& pick);
    // Makes this element, or the element of the picked link nearest to the
    // mouse, the one the run is extended from.
    int MakeHeadAt(CDevPick& pick);
    // Makes this straight, open at every port but its parent's, a start
    // element that ends the run.
    int MakeRunStart();
    // Turns this elbow's child (or this elbow lying straight's) toward the
    // port.
    int ToggleBranch(int port);
    // Turns the element and its subtree by the rotation that takes port
    // `from` to port `to`; `top` for the element at which the turn starts.
    void TurnSubtree(int from, int to, int top);
    // Inserts a kit of the catalogue length (and size, 0: the range's) into
    // the link at the port.
    int InsertPieceAtPort(int port, int length, int size);
    // The joint that ends the first `distance` millimetres (catalogue
    // length) of the straight at the port, made when needed; null when the
    // port has no neighbour or the distance lies outside the straight.
    // With `pending` (a chain's cuts in a row), the joint's connection on
    // the side the cut came from may be put off there.
    CDev* SplitAt(int port, int distance, CPendingConnection* pending = nullptr);
    // Takes the element out of its tree: alone (part 6 or more; an in-line
    // element hands its lengths to the element ahead, a start element with
    // a parent only becomes a straight again) or with its subtree (part
    // 0..5, the parent port of a child whose parent's subtree goes). 0 for a
    // start element without parent or a tree the removal cannot mend. On 1
    // the element has left its run (except the start element that stays as
    // a straight): it goes to *taken, or is deleted when taken is null.
    int Remove(int part, std::unique_ptr<CDev>* taken = nullptr);
    // Remove alone of an in-line element, for a caller that merges many
    // elements at once: the parent's colours and its connection to the
    // element ahead are left to it, to be brought up to date once per
    // parent after the last merge. The element taken out of its run; null
    // when it cannot be merged (nothing changed).
    std::unique_ptr<CDev> MergeIntoAhead();

    // --- Edits of single fields ---
    // For the pages and views: each writes what it names and no more (no
    // boxes, colours, totals or undo step; the caller sees to them).

    // Both code words take `bits` under `mask`, or become `code`.
    void SetCodeBits(std::uint32_t mask, std::uint32_t bits);
    void SetCode(std::uint32_t code) { m_nCode = m_nBaseCode = code; }
    // The variant (code bits 8 to 11) in the first code word only: the base
    // code keeps the drawn variant, to which a reset goes back.
    void SetCalculatedVariant(int variant);
    // In both code words: the joint marks (bits 12 to 15), the equipment
    // code (the top byte), the cover mark (bit 28) cleared.
    void SetJointMarks(int mark);
    void SetEquipmentCode(std::uint32_t top);
    void ClearCoverMark();
    // Flags the element as edited by hand (kept in the file).
    void MarkModified() { m_bModified = 1; }
    // SetLength to the drawn length, then the catalogue length as given.
    void SetLengths(int catalogue, int drawn, bool inLine);
    // Where a run's start marker stands; the caller places the run's ends.
    void SetStartFrame(const C3DPoint& at, int entryPort, int orientation);
    // A placed tap-off unit of the run, outside the bill of materials; the
    // caller adds it to the run.
    static std::unique_ptr<CDev> MakeTapOffUnit(CRun& run, const std::wstring& reference);
    // A unit's reference as is (not flagged as edited by hand, as SetRef
    // does), the element it is anchored on, its export number forgotten.
    void SetUnitRef(const std::wstring& reference) { m_strRef = reference; }
    void PlaceOnHost(CDev* host) { m_pHost = host; }
    void ClearExportNumber() { m_nExportNumber = 0; }

    int GetSubtype() const { return static_cast<int>(m_nCode & 0xFF); }
    int GetVariant() const { return static_cast<int>((m_nCode >> 8) & 0xF); }
    int GetParentPort() const;
    CDev* GetParent() const;
    bool HasBody() const { return m_pBox[kBodySlot] != nullptr; }
    // A new box in the slot (replacing what was there), owned by this element.
    CBox& CreateBox(int slot);
    void DeleteBox(int slot);
    // Whether the reference equals the run's generic label of its type and
    // subtype.
    bool IsGeneric() const;

    CPavinDoc* GetDocument() const;

    // CBoxOwner
    int GetType() const override { return m_nType; }
    std::uint32_t GetCode() const override { return m_nCode; }
    int GetEntryPort() const override { return m_nEntryPort; }
    int GetOrientation() const override { return m_nOrientation; }
    int GetLength() const override { return m_nLength; }
    int GetDrawnLength() const override { return m_nDrawnLength; }
    C3DPoint GetPosition() const override { return m_ptPos; }
    bool IsPlaced() const override { return (m_nPlaced & 0xFFFF) != 0; }
    CBox* GetBox(int slot) const override;
    CBoxOwner* GetNeighbour(int port) const override;
    int GetChainLength(int port, int which) const override;
    const std::wstring* GetElementProp(std::wstring_view name) const override { return GetProp(name); }
    int GetRunCalcState() const override;
    const std::wstring* GetRunProp(std::wstring_view name) const override;
    const CBoxProjector* GetScene() const override;
    int GetEquipmentBoxCount() const override;
    const CBox* GetEquipmentBox(int index) const override;
    void ComputeOutlets(CBox& box, int face, int flag) const override;

    // The members are grouped by use: the walks over a whole run (the
    // layout of the boxes, the colours, the path) read the first ones and
    // the box slots; the texts and what a few operations read come last.
    int m_nType = typeStraight;
    std::uint32_t m_nCode = 0;
    std::uint32_t m_nBaseCode = 0;
    int m_nPlaced = 0;
    int m_nEntryPort = 1;
    int m_nOrientation = 16;
    int m_nLength = 0;
    int m_nDrawnLength = 0;
    int m_nSize = 0;
    int m_bInBom = 1;
    // Bit n set while part slot n (7 to 24) holds a box; kept by CreateBox
    // and DeleteBox, so that the walks over the parts (and the destructor)
    // skip the empty slots without reading them.
    std::uint32_t m_nPartSlots = 0;
    // The painting sweep under way that has painted the element as its
    // run's layout walk reached it (CDevStateContext::MarkPainted); 0 once
    // the sweep is over.
    std::uint32_t m_nPaintSweep = 0;
    CRun* m_pRun = nullptr;
    std::array<CDev*, kPorts> m_pNeighbour{};
    C3DPoint m_ptPos;
    std::array<std::int32_t, 3> m_nSection{};
    std::array<std::int32_t, 3> m_nSectionOut{};
    std::wstring m_strCalibre;
    // The box slots, which the destructor empties itself (the ports and the
    // body, then the part slots of the mask).
    CBoxSlots m_pBox;
    std::wstring m_strRef = L"Void";
    int m_bModified = 0;
    int m_nChainState = 0;
    std::array<int, kPorts> m_bPortOpen{1, 1, 1, 1, 1, 1};
    CDev* m_pHost = nullptr;
    std::wstring m_strComment;
    const void* m_pPicture = nullptr;
    // Range JR's joint flags (bit 0: the alternate housing); written only by
    // the JR calculation, not stored in the file.
    int m_nJRFlags = 0;
    // A tap-off unit's export number: the label that the exchange file gives
    // its carrying joint. Not stored in the file; 0 for a new element.
    int m_nExportNumber = 0;

private:
    friend class CDevRecord;

    std::vector<CPageEntry> m_pageKinds;

    const std::wstring* DeriveProp(std::wstring_view name) const;
    // Widens the parent's body to this element's section.
    void GrowParent();
    // Makes, sizes and deletes the part boxes of slots 7 to 24.
    void UpdatePartBoxes();
    // Builds, places or removes the upstream equipment's box.
    void UpdateEquipment();
    // Replaces the equipment box (at that index of the document's equipment
    // list) by its panels and cover, and keeps its outline after them.
    void BuildEquipmentPanels(CEquipmentBox& box, int index);
    int SelectedPart() const;
    CDev* SelectedNeighbourTarget(CDev* target) const;
};
