/*
 * Derives a document's automatic labels from its runs and elements. The constructor sorts the
 * existing labels by owner; the refresh steps then pick one label per slot, mark surplus or
 * unwanted ones as dropped, and collect new ones aside. Finish applies both sets to the document's
 * list and then aligns the busbar sections, so it must come last. Until then the raw pointers in
 * the buckets stay valid, because nothing is deleted. The free functions at the end run this
 * sequence for the whole document, one run or one element.
 */
#include "view/CLabelRefresh.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/CDimension.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/core/FrameworkText.h"
#include "ranges/CRangeDrawTraits.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/ElementLabelGeometry.h"
#include "view/LabelStyles.h"
#include "view/LabelTexts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kNoteText = 30059;
constexpr std::uint32_t kAlignLeft = 0x10;
constexpr std::uint32_t kUserAttached = 0x400;
constexpr std::uint32_t kEquipmentNote = 0x800;
constexpr std::uint32_t kMidAnchor = 0x2;
constexpr std::uint32_t kEllipse = 0x4;
constexpr int kSlots = 3;

// The address serves only as a map key. An owner of another type, or a null pointer, gives null,
// and the constructor then leaves the label out of the buckets.
const void* OwnerOf(const CLabel& label)
{
    if (const auto* element = std::get_if<CDev*>(&label.m_owner))
        return *element;
    if (const auto* run = std::get_if<CRun*>(&label.m_owner))
        return *run;
    if (const auto* doc = std::get_if<CPavinDoc*>(&label.m_owner))
        return *doc;
    return nullptr;
}

// Bits 24 to 27 hold the slot and bits 28 to 31 the box kind: slot 2 with box kind 5 is stored as
// 0x52000000, and the shift and mask give back 2.
int SlotOf(const CLabel& label) { return static_cast<int>((label.m_nFlags >> 24) & 0xF); }

const std::wstring& PropOr(const std::wstring* value)
{
    // Static, so that callers can bind the result to a reference even when the property is
    // missing.
    static const std::wstring empty;
    return value ? *value : empty;
}

// The bill's row of a reference, 0 when the run's bill has none.
int GridRow(const CRun& run, std::wstring_view reference)
{
    // Negative results are folded into 0, so callers need only test for a row above 0.
    return std::max(run.GetBill().FindRow(reference), 0);
}

// The upstream equipment box of an element; null when the document has
// none for it.
const CEquipmentBox* EquipmentOf(const CPavinDoc& doc, const CDev& element)
{
    for (const auto& box : doc.GetEquipmentBoxes())
        if (box->m_pOwner == &element)
            return box.get();
    return nullptr;
}

// The elements of the run's tree from its start element, each parent before
// its children (ports in order), each element once.
std::vector<CDev*> PathOrder(const CRun& run)
{
    std::vector<CDev*> order;
    CDev* origin = run.GetOrigin();
    if (!origin)
        return order;
    std::unordered_set<const CDev*> seen;
    std::vector<CDev*> stack{origin};
    // Bounds the walk by the size of the run, even if neighbour links lead to elements outside its
    // list.
    const std::size_t limit = run.GetElements().size() + 1;
    while (!stack.empty() && order.size() < limit) {
        CDev* at = stack.back();
        stack.pop_back();
        // An element can be pushed by two neighbours before it is visited; the second pop is
        // skipped here.
        if (!seen.insert(at).second)
            continue;
        order.push_back(at);
        const int parent = at->GetParentPort();
        // Ports are pushed from the highest down because the stack reverses them: with neighbours
        // on ports 1 and 2, port 2 is pushed first and port 1 is visited first.
        for (int port = CDev::kPorts - 1; port >= 0; --port) {
            CDev* next = at->m_pNeighbour[static_cast<std::size_t>(port)];
            if (next && port != parent && !seen.count(next))
                stack.push_back(next);
        }
    }
    return order;
}

} // namespace

CLabelRefresh::CLabelRefresh(CPavinDoc& doc) : m_doc(doc), m_length(doc)
{
    for (int kind = 0; kind < CLabel::kKindCount; ++kind)
        m_flags[static_cast<std::size_t>(kind)] = label_styles::Flags(kind);
    const CDesignApp* app = CDesignApp::Get();
    m_bSupports = qlm::ParseIntOrZero(app ? app->GetSetting(L"Design", L"Support", L"2") : L"2") != 0;
    auto& labels = doc.GetLabels();
    // Walking backwards puts the label nearest the end of the list first in its bucket, and the
    // first one met is the one a slot keeps. Title blocks are sorted out by kind, whatever their
    // owner.
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
        CLabel* label = it->get();
        if (label->m_nKind == CLabel::kindCart)
            m_titleBlocks.push_back(label);
        else if (const void* owner = OwnerOf(*label))
            m_byOwner[owner].push_back(label);
    }
}

std::vector<CLabel*>& CLabelRefresh::Bucket(const void* owner) { return m_byOwner[owner]; }

// Only marks the label. It stays in its bucket and in the list until Finish, so each loop over a
// bucket has to skip dropped labels.
void CLabelRefresh::Drop(CLabel* label) { m_dropped.insert(label); }

// The new label is owned by m_added until Finish, while its bucket holds a plain pointer, so a
// later pass over the same owner finds it instead of making another. The insertion can invalidate
// iterators: don't call this while looping over the same bucket.
CLabel& CLabelRefresh::Add(std::unique_ptr<CLabel> label, const void* owner)
{
    CLabel& raw = *label;
    // A new label lies at the end of the list: it is met first.
    auto& bucket = Bucket(owner);
    bucket.insert(bucket.begin(), &raw);
    m_added.push_back(std::move(label));
    return raw;
}

void CLabelRefresh::TitleBlock()
{
    if (m_titleBlocks.empty()) {
        auto label = std::make_unique<CLabelEx>(CLabel::kindCart, label_styles::Read(CLabel::kindCart));
        label->m_owner = &m_doc;
        label->m_nOffsetX = 2000;
        label->m_nOffsetY = 2000;
        label->m_nFlags = kAlignLeft;
        // The pointer is taken before the move; it stays valid because moving a unique_ptr leaves
        // the label where it is.
        m_titleBlocks.push_back(label.get());
        m_added.push_back(std::move(label));
    }
    const std::wstring text = label_texts::TitleBlock(m_doc);
    for (CLabel* label : m_titleBlocks)
        label->m_strText = text;
}

CLabelRefresh::RunFacts CLabelRefresh::FactsOf(const CRun& run) const
{
    RunFacts facts;
    facts.calculated = run.m_nState != 0;
    for (const auto& element : run.GetElements()) {
        // Elements that are not placed count for neither fact, so they cannot bring up a note.
        if (!element->IsPlaced())
            continue;
        if (element->m_nType <= CDev::typeElbowStraight && element->GetVariant() != 0)
            facts.anyVariant = true;
        if (element->m_nType == CDev::typeSpecial && (element->GetSubtype() == 7 || element->GetSubtype() == 8))
            facts.anySpecial78 = true;
    }
    return facts;
}

void CLabelRefresh::Run(CRun& run)
{
    for (CDev* element : PathOrder(run))
        Element(*element);
    // A tap-off unit that the path has already reached is handled a second time. That is harmless
    // to the count of labels, since those added the first time are found in its bucket and kept.
    const auto& elements = run.GetElements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if ((*it)->m_nType == CDev::typeTapOff)
            Element(**it);
    // Without a catalogue the run's own labels are neither made, updated nor dropped.
    if (!PropOr(run.GetProp(L"Catalog")).empty())
        RunOwnLabels(run);
}

void CLabelRefresh::RunOwnLabels(CRun& run)
{
    std::array<CLabel*, 3> kept{};
    for (CLabel* label : Bucket(&run)) {
        if (m_dropped.count(label) || label->m_nKind < CLabel::kindBom || label->m_nKind > CLabel::kindBusbar)
            continue;
        // The three kinds are consecutive, so the kind less kindBom is the index: 0 the bill, 1
        // the information block, 2 the busbar section.
        CLabel*& slot = kept[static_cast<std::size_t>(label->m_nKind - CLabel::kindBom)];
        if (slot)
            Drop(label);
        else
            slot = label;
    }
    CBomViewLink* bom = m_doc.GetBomView();
    CRun* project = bom ? bom->GetProjectRun() : nullptr;
    // The project-total run keeps one label of these kinds.
    CLabel* projectLabel = nullptr;
    if (project)
        for (CLabel* label : Bucket(project)) {
            if (m_dropped.count(label) || label->m_nKind < CLabel::kindBom || label->m_nKind > CLabel::kindBusbar)
                continue;
            // Unlike an ordinary run, the project run has a single slot for all three kinds
            // together. When several runs are refreshed, the label made for the first is found
            // here by the next.
            if (projectLabel)
                Drop(label);
            else
                projectLabel = label;
        }
    const auto make = [&](int kind, int x, int y, CRun* ownerRun) -> CLabel& {
        auto label = std::make_unique<CLabel>(kind);
        label->m_owner = ownerRun;
        label->m_nOffsetX = x;
        label->m_nOffsetY = y;
        return Add(std::move(label), ownerRun);
    };
    if (!kept[0])
        kept[0] = &make(CLabel::kindBom, 0, 500, &run);
    if (project && !projectLabel)
        make(CLabel::kindBom, 0, 500, project);
    if (!kept[1])
        kept[1] = &make(CLabel::kindRun, 0, 0, &run);
    if (!kept[2])
        kept[2] = &make(CLabel::kindBusbar, 1000, 0, &run);
    // Texts are set on kept and new labels alike; the bill labels get none here.
    kept[1]->m_strText = label_texts::RunInformation(run, m_bSupports);
    kept[1]->m_nFlags |= kAlignLeft;
    kept[2]->m_strText = label_texts::BusbarSection(run, m_doc);
    m_sections.push_back(kept[2]);
}

void CLabelRefresh::Element(CDev& element)
{
    CRun* run = element.m_pRun;
    if (!run)
        return;
    // The facts need a pass over all elements of the run, so they are worked out once per run and
    // refresh and then looked up.
    auto known = m_facts.find(run);
    if (known == m_facts.end())
        known = m_facts.emplace(run, FactsOf(*run)).first;
    const RunFacts facts = known->second;
    CLabel* branch = nullptr;
    CLabel* dimension = nullptr;
    CLabel* note = nullptr;
    std::array<CLabel*, kSlots> marks{};
    for (CLabel* label : Bucket(&element)) {
        if (m_dropped.count(label))
            continue;
        // Text that a user attached to the element, or that does not carry the on-element flag, is
        // passed over below: neither kept in the slot nor dropped.
        const bool automaticText = (label->m_nFlags & CLabel::flagOnElement) && !(label->m_nFlags & kUserAttached);
        // Stays null for a position mark whose slot number is 3 or more, which is then dropped
        // like a duplicate.
        CLabel** keep = nullptr;
        switch (label->m_nKind) {
        case CLabel::kindBranch: keep = &branch; break;
        case CLabel::kindDim: keep = &dimension; break;
        case CLabel::kindPos:
            if (SlotOf(*label) < kSlots)
                keep = &marks[static_cast<std::size_t>(SlotOf(*label))];
            break;
        case CLabel::kindText:
            if (automaticText)
                keep = &note;
            else
                continue;
            break;
        default: continue;
        }
        if (keep && !*keep)
            *keep = label;
        else
            Drop(label);
    }
    Branch(element, branch);
    Dimension(element, dimension, facts);
    // Position marks: slot 0 the element's own row, slots 1 and 2 the rows of
    // "POS1" and "POS2" (two digits naming a box kind, then a reference).
    const std::uint32_t posFlags = m_flags[CLabel::kindPos];
    // This condition governs slot 0 only; the marks from "POS1" and "POS2" depend on their own
    // property and on the bill.
    const bool marksShown = facts.calculated || (posFlags & 1);
    for (int slot = 0; slot < kSlots; ++slot) {
        int row = 0;
        int boxKind = 0;
        if (slot == 0) {
            row = marksShown ? GridRow(*run, element.m_strRef) : 0;
        } else {
            const std::wstring& value = PropOr(element.GetProp(qlm::FormatText(L"POS%d", slot)));
            if (value.size() >= 2) {
                // For example "05A12" gives box kind 5 and looks up the reference "A12". A value
                // shorter than two characters, or a kind of 0, leaves the row at 0 and so removes
                // the mark.
                boxKind = qlm::ParseIntOrZero(value.substr(0, 2));
                row = boxKind != 0 ? GridRow(*run, std::wstring_view(value).substr(2)) : 0;
            }
        }
        CLabel*& mark = marks[static_cast<std::size_t>(slot)];
        if (row <= 0) {
            if (mark)
                Drop(mark);
            continue;
        }
        if (!mark) {
            auto label = std::make_unique<CLabel>(CLabel::kindPos);
            label->m_owner = &element;
            label->m_nFlags = element.m_nType == CDev::typeJoint ? (kEllipse | kMidAnchor) : kEllipse;
            if (slot > 0)
                label->m_nFlags |= (static_cast<std::uint32_t>(slot) << 24) |
                                   (static_cast<std::uint32_t>(boxKind & 0xF) << 28);
            mark = &Add(std::move(label), &element);
        }
        // The text is the mark cell of the bill's row, fetched at each refresh, so renumbering the
        // bill reaches existing marks too.
        mark->m_strText = run->GetBill().GetCellText(row, CBillOfMaterials::kindMark).value_or(L"");
    }
    Note(element, note, facts);
}

void CLabelRefresh::Branch(CDev& element, CLabel* label)
{
    const bool wanted = label_geometry::IsNode(element) && element.GetParent();
    if (!wanted) {
        if (label)
            Drop(label);
        return;
    }
    const int value = label_geometry::BranchLength(element);
    // The old text is the record of the length the label was placed for, so it must be read before
    // it is overwritten below. If it still parses to the current length, the position stays; if
    // the length went from 1200 to 1500, the label is placed again.
    const bool placeAnew = !label || std::lround(m_doc.GetUnitSystem().Parse(label->m_strText)) != value;
    if (!label) {
        auto made = std::make_unique<CLabel>(CLabel::kindBranch);
        made->m_owner = &element;
        made->m_nFlags = kMidAnchor;
        label = &Add(std::move(made), &element);
    }
    // When no place is found, the position takes the kNotPlaced marker in all three coordinates
    // rather than keeping one that belonged to another length.
    if (placeAnew && !label_geometry::PlaceBranch(*label, element))
        label->m_ptPosition = C3DPoint(CLabel::kNotPlaced, CLabel::kNotPlaced, CLabel::kNotPlaced);
    label->m_strText = m_length(value, (m_flags[CLabel::kindBranch] & 2) != 0);
}

void CLabelRefresh::Dimension(CDev& element, CLabel* label, const RunFacts& facts)
{
    const std::uint32_t flags = m_flags[CLabel::kindDim];
    // Bit 0 of the kind's flags shows dimensions even for a run not yet calculated. Elements
    // shorter than 1 and tap-off units get none in either case.
    const bool wanted = element.m_nType != CDev::typeTapOff && element.m_nLength >= 1 &&
                        (facts.calculated || (flags & 1));
    if (!wanted) {
        if (label)
            Drop(label);
        return;
    }
    if (!label) {
        auto made = std::make_unique<CLabel>(CLabel::kindDim);
        made->m_owner = &element;
        made->m_nFlags = kMidAnchor;
        // Placement happens only at creation; an existing dimension keeps its position and just
        // has its text renewed.
        label_geometry::PlaceDimension(*made, element, (flags & 4) != 0);
        label = &Add(std::move(made), &element);
    }
    label->m_strText = m_length(element.m_nLength, (flags & 2) != 0);
}

bool CLabelRefresh::NoteWanted(const CDev& element, const RunFacts& facts) const
{
    // Any text in this property suppresses the note, ahead of all the other conditions.
    if (!PropOr(element.GetProp(L"NOTEXT")).empty())
        return false;
    const int subtype = element.GetSubtype();
    // In a run with variants the special elements of subtype 7 or 8 carry the note. The start
    // element takes it below only when the run has no such element placed, so the two cases do not
    // both apply.
    if (element.m_nType == CDev::typeSpecial && (subtype == 7 || subtype == 8))
        return facts.anyVariant;
    if (element.m_nType != CDev::typeStart)
        return false;
    const int direction = label_geometry::DirectionPort(element);
    if (element.m_pNeighbour[static_cast<std::size_t>(direction)] && element.GetPhaseOrder(direction) > 0 &&
        facts.anyVariant && !facts.anySpecial78)
        return true;
    const std::wstring& catalog = PropOr(element.m_pRun->GetProp(L"Catalog"));
    // The second reason for a note on a start element, independent of variants: subtype 4, a
    // catalogue whose traits ask for it, and an equipment box that belongs to the element.
    return subtype == 4 && DrawTraitsOf(catalog).equipmentNote && EquipmentOf(m_doc, element);
}

void CLabelRefresh::Note(CDev& element, CLabel* label, const RunFacts& facts)
{
    if (!NoteWanted(element, facts)) {
        if (label)
            Drop(label);
        return;
    }
    if (!label) {
        auto made = std::make_unique<CLabelEx>(CLabel::kindText, label_styles::Read(CLabel::kindText));
        made->m_owner = &element;
        made->m_nFlags = CLabel::flagOnElement | kAlignLeft;
        // The standard text is loaded only when the note is made, so a refresh does not overwrite
        // the text of an existing note unless the equipment case below applies.
        made->m_strText = AfxLoadString(kNoteText);
        made->m_nOpaque = 1;
        made->m_nOffsetY = 1000;
        label = &Add(std::move(made), &element);
    }
    const std::wstring& catalog = PropOr(element.m_pRun->GetProp(L"Catalog"));
    const CEquipmentBox* box =
        element.m_nType == CDev::typeStart && element.GetSubtype() == 4 && DrawTraitsOf(catalog).equipmentNote
            ? EquipmentOf(m_doc, element)
            : nullptr;
    // An equipment note is rebuilt from the box's six dimensions at each refresh, so it follows
    // changes to the box. Bits 26 and 27 of the element's code are passed along as a number from 0
    // to 3.
    if (box) {
        int d[6];
        for (std::size_t i = 0; i < 6; ++i)
            d[i] = box->m_nDims[i];
        label->m_strText = label_texts::EquipmentNote(d, static_cast<int>((element.m_nCode >> 26) & 3));
        label->m_nFlags |= kEquipmentNote;
    }
}

// Erasing deletes the dropped labels, after which the buckets may hold pointers to them. The
// object should therefore be discarded after this call, as the functions below do.
void CLabelRefresh::Finish()
{
    auto& labels = m_doc.GetLabels();
    if (!m_dropped.empty())
        labels.erase(std::remove_if(labels.begin(), labels.end(),
                                    [&](const auto& label) { return m_dropped.count(label.get()) != 0; }),
                     labels.end());
    for (auto& label : m_added)
        if (!m_dropped.count(label.get()))
            labels.push_back(std::move(label));
    m_added.clear();
    // Sections of identical runs move together: each refreshed section gives
    // its offsets to the others of its catalogue and rating.
    for (CLabel* section : m_sections) {
        // Dropped sections are already deleted here. The pointer is compared but not followed,
        // which is why m_dropped is cleared only after this loop.
        if (m_dropped.count(section))
            continue;
        AlignSections(m_doc, *section);
    }
    m_dropped.clear();
}

void AlignSections(CPavinDoc& doc, const CLabel& section)
{
    const auto* owner = std::get_if<CRun*>(&section.m_owner);
    if (!owner || !*owner)
        return;
    const std::wstring& catalog = PropOr((*owner)->GetProp(L"Catalog"));
    const std::wstring& rating = PropOr((*owner)->GetProp(L"Calibre"));
    for (auto& label : doc.GetLabels()) {
        const auto* other = std::get_if<CRun*>(&label->m_owner);
        if (label.get() == &section || label->m_nKind != CLabel::kindBusbar || !other || !*other)
            continue;
        // A missing property counts as empty, so two runs that both lack a rating match on it.
        if (PropOr((*other)->GetProp(L"Catalog")) == catalog && PropOr((*other)->GetProp(L"Calibre")) == rating) {
            label->m_nOffsetX = section.m_nOffsetX;
            label->m_nOffsetY = section.m_nOffsetY;
        }
    }
}

void UpdateLabelTexts(CPavinDoc& doc)
{
    CLabelRefresh refresh(doc);
    refresh.TitleBlock();
    if (doc.IsSingleRunDisplay()) {
        if (CRun* run = doc.GetCurrentRun())
            refresh.Run(*run);
    } else {
        // The order matters for the sections: among runs of the same catalogue and rating, the one
        // with the highest index is refreshed first and sets the offsets.
        for (int i = doc.GetRunCount() - 1; i >= 0; --i)
            refresh.Run(*doc.GetRun(i));
    }
    refresh.Finish();
}

void UpdateRunLabels(CRun& run)
{
    // A run without a document is left alone. The title block is not renewed on this path, but the
    // section alignment in Finish can still move the sections of other runs.
    if (CPavinDoc* doc = run.GetDocument()) {
        CLabelRefresh refresh(*doc);
        refresh.Run(run);
        refresh.Finish();
    }
}

void UpdatePositionLabels(CDev& element)
{
    if (CPavinDoc* doc = element.GetDocument()) {
        // Only this element's labels are looked at; no section is collected, so Finish leaves the
        // section offsets unchanged.
        CLabelRefresh refresh(*doc);
        refresh.Element(element);
        refresh.Finish();
    }
}
