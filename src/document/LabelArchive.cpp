/*
 * Saves, loads, deletes and copies labels, all of which sit in one list of the document and are
 * told apart by owner and kind. Storing writes a count and then the matching labels backwards;
 * loading appends them to the list and reverses the new tail. Element labels are read while later
 * runs may still be absent, so binding to runs is finished in a later pass. Elements and runs are
 * compared by address, so their labels have to be removed or unbound before the objects go.
 */
#include "document/LabelArchive.h"

#include "document/CLabel.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/CArchive.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The smallest label record: kind, flags, an empty text and the offsets.
constexpr std::uint64_t kMinLabelRecord = 17;

using LabelList = std::vector<std::unique_ptr<CLabel>>;

// Both directions rely on this test: the writer uses it to choose the plain or the extended
// record, the reader to know which one follows.
bool IsElementLabel(const CLabel& label) { return label.m_nKind <= CLabel::kindPos; }

// Writes a count, then the labels that match, from the last to the first.
template <typename Match, typename Write>
void WriteLabels(CArchive& ar, const LabelList& labels, Match match, Write write)
{
    // The count precedes the records, so the list is walked twice. Both passes must use the same
    // match, or the reader would stop early or run into the next item.
    const auto count = std::count_if(labels.begin(), labels.end(), [&](const auto& l) { return match(*l); });
    ar << static_cast<std::uint32_t>(count);
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        if (match(**it))
            write(**it);
}

std::uint32_t ReadCount(CArchive& ar)
{
    // The count drives the callers' loops, so it is checked against the smallest record size
    // before a label is made.
    std::uint32_t count = 0;
    ar >> count;
    CheckCountFits(ar, count, kMinLabelRecord);
    return count;
}

// Labels are written from the last to the first: the ones read since
// `first` are put back in the order they had in the list, so that a design
// read and written again gives the same file.
void RestoreListOrder(LabelList& labels, std::size_t first)
{
    // A list A, B, C is filed as C, B, A and read in that order; reversing gives A, B, C again.
    // Labels before `first` came from earlier records and stay put. When nothing was read, `first`
    // equals the size and nothing happens.
    if (first < labels.size())
        std::reverse(labels.begin() + static_cast<std::ptrdiff_t>(first), labels.end());
}

template <typename Predicate>
void EraseLabels(LabelList& labels, Predicate predicate)
{
    // The survivors keep their order, which the file order depends on. The list owns its labels,
    // so erasing destroys them and pointers to them become invalid.
    labels.erase(std::remove_if(labels.begin(), labels.end(), [&](const auto& l) { return predicate(*l); }),
                 labels.end());
}

// An element's label may be bound to a run that comes later in the file:
// once every run is read, the labels still waiting get theirs.
void BindWaitingLabels(CPavinDoc& doc)
{
    for (auto& label : doc.GetLabels())
        label->BindRun(doc);
}

} // namespace

void SerializeDeviceLabels(CArchive& ar, CDev& element)
{
    CPavinDoc* doc = element.GetDocument();
    if (!doc)
        return;
    LabelList& labels = doc->GetLabels();
    if (ar.IsStoring()) {
        WriteLabels(
            ar, labels,
            [&](const CLabel& l) {
                // A label of another kind goes with the element only when it carries
                // flagOnElement.
                return l.IsOwnedBy(&element) && (IsElementLabel(l) || (l.m_nFlags & CLabel::flagOnElement));
            },
            [&](CLabel& l) {
                // The last argument tells whether the base fields are part of the record. The
                // qualified call in the other branch writes the plain record even when the object
                // is a CLabelEx.
                if (auto* ex = dynamic_cast<CLabelEx*>(&l); ex && !IsElementLabel(l))
                    ex->SerializeEx(ar, *doc, true);
                else
                    l.CLabel::Serialize(ar, *doc);
            });
        return;
    }
    // Older files hold not even a count here, so nothing may be read.
    if (doc->GetDocVersion() < 490)
        return;
    const std::uint32_t count = ReadCount(ar);
    const std::size_t first = labels.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        // The kind given here is provisional; the record brings the real one, which the test below
        // uses.
        auto label = std::make_unique<CLabel>(CLabel::kindBranch);
        label->CLabel::Serialize(ar, *doc);
        // Labels other than the element's own kinds were written with their
        // extended record.
        if (!IsElementLabel(*label)) {
            // The kind is known only once the base fields have been read. The extended label
            // therefore takes them over and reads just the remainder, hence false.
            auto ex = std::make_unique<CLabelEx>(label->m_nKind);
            ex->TakeBase(*label);
            ex->SerializeEx(ar, *doc, false);
            label = std::move(ex);
        }
        label->m_owner = &element;
        labels.push_back(std::move(label));
    }
    RestoreListOrder(labels, first);
}

void SerializeRunLabels(CArchive& ar, CRun& run)
{
    CPavinDoc* doc = run.GetDocument();
    if (!doc)
        return;
    LabelList& labels = doc->GetLabels();
    if (ar.IsStoring()) {
        WriteLabels(
            ar, labels,
            [&](const CLabel& l) {
                return l.IsOwnedBy(&run) && l.m_nKind >= CLabel::kindBom && l.m_nKind <= CLabel::kindBusbar;
            },
            [&](CLabel& l) { l.CLabel::Serialize(ar, *doc); });
        return;
    }
    if (doc->GetDocVersion() < 490)
        return;
    const std::uint32_t count = ReadCount(ar);
    const std::size_t first = labels.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto label = std::make_unique<CLabel>(CLabel::kindBom);
        label->CLabel::Serialize(ar, *doc);
        label->m_owner = &run;
        labels.push_back(std::move(label));
    }
    RestoreListOrder(labels, first);
    // The project-total run's labels come after every run.
    if (doc->FindRun(&run) < 0)
        BindWaitingLabels(*doc);
}

void SerializeDocLabels(CArchive& ar, CPavinDoc& doc)
{
    LabelList& labels = doc.GetLabels();
    if (ar.IsStoring()) {
        WriteLabels(
            ar, labels,
            [&](const CLabel& l) {
                // Labels flagged flagOnElement are left out here; SerializeDeviceLabels writes
                // those that an element owns.
                return l.IsOwnedBy(&doc) && l.m_nKind >= CLabel::kindText && !(l.m_nFlags & CLabel::flagOnElement);
            },
            [&](CLabel& l) {
                if (auto* ex = dynamic_cast<CLabelEx*>(&l))
                    ex->SerializeEx(ar, doc, true);
                else
                    CLabelEx(l.m_nKind).SerializeEx(ar, doc, true);
            });
        return;
    }
    // This comes before the version test so that files without document labels get their waiting
    // labels bound too.
    BindWaitingLabels(doc);
    if (doc.GetDocVersion() < 491)
        return;
    const std::uint32_t count = ReadCount(ar);
    const std::size_t first = labels.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto label = std::make_unique<CLabelEx>(CLabel::kindDim);
        label->SerializeEx(ar, doc, true);
        label->m_owner = &doc;
        // The record has been read in full by now, so skipping the label leaves the archive at the
        // next one.
        if (label->m_nKind == CLabel::kindDist && (!label->m_pEnd[0] || !label->m_pEnd[1]))
            continue;
        labels.push_back(std::move(label));
    }
    RestoreListOrder(labels, first);
}

void RemoveDeviceLabels(const CDev& element, bool withDistances)
{
    CPavinDoc* doc = element.GetDocument();
    if (!doc)
        return;
    // Distance labels are tested by their ends first, because the document can own them and the
    // ownership test alone would miss them.
    EraseLabels(doc->GetLabels(), [&](const CLabel& l) {
        if (withDistances && l.m_nKind == CLabel::kindDist) {
            const auto* ex = dynamic_cast<const CLabelEx*>(&l);
            if (ex && (ex->m_pEnd[0] == &element || ex->m_pEnd[1] == &element))
                return true;
        }
        return l.IsOwnedBy(&element);
    });
}

void RemoveDeviceLabels(CPavinDoc& doc, const std::unordered_set<const CDev*>& elements)
{
    EraseLabels(doc.GetLabels(), [&](const CLabel& l) {
        if (l.m_nKind == CLabel::kindDist) {
            const auto* ex = dynamic_cast<const CLabelEx*>(&l);
            if (ex && (elements.count(ex->m_pEnd[0]) || elements.count(ex->m_pEnd[1])))
                return true;
        }
        // Yields null when a run or the document owns the label, which is then kept.
        const auto* owner = std::get_if<CDev*>(&l.m_owner);
        return owner && elements.count(*owner);
    });
}

void RemoveRunLabels(const CRun& run)
{
    CPavinDoc* doc = run.GetDocument();
    if (!doc)
        return;
    // Labels that merely refer to the run survive, but their pointer is cleared so that none is
    // left to a deleted run.
    LabelList& labels = doc->GetLabels();
    EraseLabels(labels, [&](const CLabel& l) {
        return l.IsOwnedBy(&run) || (l.m_pBoundRun == &run && (l.m_nFlags & CLabel::flagBoundRun));
    });
    for (auto& label : labels)
        if (label->m_pBoundRun == &run)
            label->m_pBoundRun = nullptr;
}

namespace {

// The drawing fields every label copy takes.
void CopyLabelPlace(CLabel& to, const CLabel& from)
{
    // Kind, owner and bound run are not copied; the caller sets the first two.
    to.m_nFlags = from.m_nFlags;
    to.m_strText = from.m_strText;
    to.m_rcDraw = from.m_rcDraw;
    to.m_nOffsetX = from.m_nOffsetX;
    to.m_nOffsetY = from.m_nOffsetY;
    to.m_rcLogical = from.m_rcLogical;
    to.m_ptPosition = from.m_ptPosition;
    to.m_ptAnchor = from.m_ptAnchor;
}

// The element of the new run at the old element's list position; null
// when the old run does not hold it.
CDev* CopiedElement(const CDev* element, const CRun& oldRun, const CRun& newRun)
{
    if (!element || element->m_pRun != &oldRun)
        return nullptr;
    // The match is by position: the element at index 2 of the old run gives the one at index 2 of
    // the new run. The new run must therefore already hold its elements in the same order.
    const int index = oldRun.IndexOfElement(element);
    const auto& elements = newRun.GetElements();
    return index >= 0 && index < static_cast<int>(elements.size()) ? elements[static_cast<std::size_t>(index)].get()
                                                                    : nullptr;
}

} // namespace

void CopyRunLabels(CRun& newRun, const CRun& oldRun)
{
    CPavinDoc* doc = newRun.GetDocument();
    if (!doc)
        return;
    LabelList& labels = doc->GetLabels();
    // Copies are appended to the list being walked, so the count is fixed first: with 5 labels
    // only indexes 0 to 4 are visited, however many are added. Indexes are used because push_back
    // may move the list's storage; the label itself stays where it is.
    const std::size_t count = labels.size();
    for (std::size_t i = 0; i < count; ++i) {
        const CLabel& label = *labels[i];
        if (label.m_nKind >= CLabel::kindBranch && label.m_nKind <= CLabel::kindPos) {
            const auto* owner = std::get_if<CDev*>(&label.m_owner);
            CDev* element = owner ? CopiedElement(*owner, oldRun, newRun) : nullptr;
            if (!element)
                continue;
            auto copy = std::make_unique<CLabel>(label.m_nKind);
            CopyLabelPlace(*copy, label);
            copy->m_owner = element;
            labels.push_back(std::move(copy));
        } else if (label.m_nKind == CLabel::kindDist) {
            const auto* distance = dynamic_cast<const CLabelEx*>(&label);
            if (!distance)
                continue;
            // A distance label reaching into another run gives null for that end and is not
            // copied.
            CDev* first = CopiedElement(distance->m_pEnd[0], oldRun, newRun);
            CDev* second = CopiedElement(distance->m_pEnd[1], oldRun, newRun);
            if (!first || !second)
                continue;
            auto copy = std::make_unique<CLabelEx>(CLabel::kindDist);
            CopyLabelPlace(*copy, label);
            copy->m_owner = doc;
            copy->m_pEnd = {first, second};
            copy->m_nOpaque = distance->m_nOpaque;
            copy->m_lfFont = distance->m_lfFont;
            copy->m_clrText = distance->m_clrText;
            copy->m_clrBack = distance->m_clrBack;
            copy->m_nFontHeight = distance->m_nFontHeight;
            copy->m_nEndBox = distance->m_nEndBox;
            copy->m_nEndPoint = distance->m_nEndPoint;
            labels.push_back(std::move(copy));
        }
    }
}
