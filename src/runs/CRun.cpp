/*
 * Keeps one run: its properties, its path and linear elements, and the bill of materials that
 * lists them. Path elements come and go through AddElement and RemoveElement, which keep the list,
 * the address set, the tap-off count and the bill in step. NextPathElement walks the tree of
 * linked elements with its state held in the run, and GetStatistics is built on that walk.
 * Serialize stores properties, elements, bill and labels in a fixed order and reads them back in
 * the same one, so a change to one half needs the same change in the other.
 */
#include "runs/CRun.h"

#include "services/CDeviceEntry.h"
#include "bomdata/CBillRecord.h"
#include "bomdata/CBillSheetLook.h"
#include "document/CDesignApp.h"
#include "document/CDimension.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "document/LabelArchive.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/CArchive.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "runs/TapOffPlacement.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRangeTables.h"
#include "runs/CRunBillOwner.h"
#include "runs/CSplitEngine.h"
#include "runs/TapOffMarks.h"

#include <algorithm>

namespace {

// The smallest element record (a version-490 file with empty texts).
constexpr std::uint64_t kMinElementRecord = 90;

// The default element-type table, made from the application's element kinds
// for the runs that use it and freed with the last of them.
std::shared_ptr<const CRangeTables> SharedDefaultTypes()
{
    // The weak pointer does not keep the table alive: the runs' own pointers do. A run made while
    // another holds the table shares it, and one made after the last has gone builds it anew from
    // the application's kinds at that time. Without an application the table is empty but still
    // not null.
    static std::weak_ptr<const CRangeTables> shared;
    if (auto tables = shared.lock())
        return tables;
    auto tables = std::make_shared<CRangeTables>();
    if (const CDesignApp* app = CDesignApp::Get())
        for (const CDeviceEntry& kind : app->GetDeviceEntries())
            tables->m_arrDevTypes.push_back({kind.m_strId, L"0", kind.m_strLabel, L""});
    shared = tables;
    return tables;
}

} // namespace

CRun::CRun() { CommonInit(); }

CRun::CRun(CPavinDoc* document) : m_pDoc(document) { CommonInit(); }

// The order matters: the bill needs the owner's address, and the name goes to the bill only after
// the document has given it. The name is set directly rather than through SetProp, which would
// also ask the document to rename a tab.
void CRun::CommonInit()
{
    m_pBillOwner = std::make_unique<CRunBillOwner>(*this);
    MakeBill();
    if (m_pDoc)
        m_strName = m_pDoc->TakeNextRunName();
    m_pBill->Rename(m_strName);
    SetProp(L"SupportAuto", L"1");
    SetProp(L"SupportPas", L"3000");
    SetProp(L"SupportPlus", L"1");
    m_runPages = {{PageKind::RunName}, {PageKind::RunCatalog}};
    InitRun();
}

void CRun::InitRun()
{
    m_strCatalog.clear();
    m_pDefaultTypes = SharedDefaultTypes();
    m_pTables.reset();
    static constexpr PageKind kBasePages[] = {PageKind::Length, PageKind::Joint, PageKind::ElementType,
                                              PageKind::Elbow,  PageKind::Group, PageKind::Feed,
                                              PageKind::Phase};
    // The position in the array is the slot number: Length is slot 0 and Phase slot 6. Slots after
    // these are left as they are.
    for (std::size_t slot = 0; slot < std::size(kBasePages); ++slot)
        m_elementPages[slot] = CPageEntry{kBasePages[slot]};
}

const CPageEntry* CRun::GetElementPage(int slot) const
{
    if (slot < 0 || slot >= kElementPageSlots)
        return nullptr;
    const std::optional<CPageEntry>& page = m_elementPages[static_cast<std::size_t>(slot)];
    return page ? &*page : nullptr;
}

void CRun::MakeBill()
{
    m_pBill = std::make_unique<CBillOfMaterials>();
    m_pBill->SetOwner(m_pBillOwner.get());
}

void CRun::TakeBillFrom(CRun& old)
{
    // The view that shows the bill goes with it.
    m_pBill = std::move(old.m_pBill);
    m_pBill->SetOwner(m_pBillOwner.get());
    // The old run gets a new bill at once, because SetProp, RemoveElement and the destructor use
    // m_pBill without testing it.
    old.MakeBill();
}

CBomViewLink* CRun::GetBomView() const { return m_pDoc ? m_pDoc->GetBomView() : nullptr; }

bool CRun::IsGridShown() const { return m_pBill->IsVisible(); }

CRun::~CRun()
{
    m_bDestroying = true;
    m_pEngine.reset();
    while (m_nWaits > 0)
        EndWait();
    ForgetTapOffMarks(this);
    if (m_pDoc) {
        std::unordered_set<const CDev*> owned;
        owned.reserve(m_arrDevs.size() + m_arrLinear.size() + 1);
        for (const auto& dev : m_arrDevs)
            owned.insert(dev.get());
        for (const auto& line : m_arrLinear)
            owned.insert(line.get());
        if (m_pStartMarker)
            owned.insert(m_pStartMarker.get());
        RemoveDeviceLabels(*m_pDoc, owned);
    }
    // The view that shows the bill lets it go before the elements go.
    m_pBill->LetViewGo();
    m_pStartMarker.reset();
    // Tap-off units first, then the other elements from the last to the first.
    for (std::size_t i = m_arrDevs.size(); i-- > 0;)
        if (m_arrDevs[i]->m_nType == CDev::typeTapOff) {
            // Going down from the end keeps the indexes still to be visited valid after an erase.
            // The set is updated first, while the pointer can still be read from the list.
            m_elementSet.erase(m_arrDevs[i].get());
            m_arrDevs.erase(m_arrDevs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    m_elementSet.clear();
    while (!m_arrDevs.empty())
        m_arrDevs.pop_back();
    while (!m_arrLinear.empty())
        m_arrLinear.pop_back();
    RemoveRunLabels(*this);
}

void CRun::MarkDocumentModified() const
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
}

// --- Properties ---

const std::wstring* CRun::GetProp(std::wstring_view name) const
{
    // The four field names differ in length or in their third letter: one
    // comparison at most tells whether the name is a field's.
    using namespace std::string_view_literals;
    if (name.size() == 4 && name == L"Name"sv)
        return &m_strName;
    if (name.size() == 7 && name[0] == L'C') {
        if (name[2] == L'm' && name == L"Comment"sv)
            return &m_strComment;
        if (name[2] == L't' && name == L"Catalog"sv)
            return &m_strCatalog;
        if (name[2] == L'l' && name == L"Calibre"sv)
            return &m_strCalibre;
    }
    return CObjWithProp::GetProp(name);
}

// Name, Comment and Calibre live in fields of their own; other names go to the base class. The
// document is marked before any comparison, so setting a field to its present value marks it too,
// but returns 0 and leaves m_nModified alone. A new name is passed on to the bill and to the
// document's tab.
int CRun::SetProp(const std::wstring& name, const std::wstring& value)
{
    using namespace std::string_view_literals;
    MarkDocumentModified();
    std::wstring* field = name == L"Name"sv ? &m_strName : name == L"Comment"sv ? &m_strComment
                          : name == L"Calibre"sv                               ? &m_strCalibre
                                                                               : nullptr;
    if (!field) {
        const int changed = CObjWithProp::SetProp(name, value);
        if (changed)
            m_nModified = 1;
        return changed;
    }
    if (*field == value)
        return 0;
    *field = value;
    m_nModified = 1;
    if (field == &m_strName) {
        m_pBill->Rename(value);
        if (m_pDoc)
            m_pDoc->RenameRunTab(this);
    }
    return 1;
}

void CRun::RemoveCatalogProps()
{
    // GetPropAt counts from 0 and SetPropAt from 1, hence i - 1 and i for the same property. Going
    // down from the last one keeps the lower positions valid even if the list shrinks.
    for (int i = GetPropCount(); i >= 1; --i)
        if (qlm::StartsWith(GetPropAt(i - 1).m_strName, L"VOz2_"))
            SetPropAt(static_cast<std::uint16_t>(i), L"");
    for (const auto& dev : m_arrDevs)
        dev->RemoveCatalogProps();
    for (const auto& line : m_arrLinear)
        line->RemoveCatalogProps();
}

// --- Navigation ---

CObjWithProp* CRun::GetNext()
{
    const int index = m_pDoc ? m_pDoc->FindRun(this) : -1;
    return index >= 0 ? m_pDoc->GetRun(index + 1) : nullptr;
}

CObjWithProp* CRun::GetPrev()
{
    const int index = m_pDoc ? m_pDoc->FindRun(this) : -1;
    return index > 0 ? m_pDoc->GetRun(index - 1) : nullptr;
}

void CRun::Select(CObjWithProp* target, int /*how*/)
{
    if (auto* run = dynamic_cast<CRun*>(target); run && m_pDoc)
        m_pDoc->SetCurrentRun(run);
}

int CRun::NotifyPropWindow(int code)
{
    if (CDevSelection::Element()) {
        CDevSelection::Clear();
        if (m_pDoc)
            m_pDoc->UpdateAllViews(nullptr);
    }
    return CPropWindowLink::Notify(this, code);
}

// A run without a catalogue counts as known. Otherwise the range must be installed, the tables
// must hold ratings and neutrals, and both the run's calibre and its Neutral property must be IDs
// in them; the first check that fails gives 0. A missing Neutral is looked up as an empty text.
int CRun::RunsKnownCatalog() const
{
    if (m_strCatalog.empty())
        return 1;
    const CDesignApp* app = CDesignApp::Get();
    if (!app || !app->IsRangeInstalled(m_strCatalog))
        return 0;
    if (!m_pTables || !m_pTables->m_bHasRatings)
        return 0;
    const auto& ratings = m_pTables->m_arrRatings;
    if (std::none_of(ratings.begin(), ratings.end(), [&](const auto& row) { return row.first == m_strCalibre; }))
        return 0;
    if (!m_pTables->m_bHasNeutrals)
        return 0;
    const std::wstring* neutral = GetProp(L"Neutral");
    const std::wstring value = neutral ? *neutral : std::wstring();
    const auto& neutrals = m_pTables->m_arrNeutrals;
    return std::any_of(neutrals.begin(), neutrals.end(), [&](const auto& row) { return row.first == value; }) ? 1 : 0;
}

// --- Elements ---

int CRun::IndexOfElement(const CDev* element) const
{
    // Each element is listed once: the place of the last look-up and the
    // one after it first, then the whole list from the end.
    for (std::size_t i = m_nIndexHint; i < m_arrDevs.size() && i <= m_nIndexHint + 1; ++i)
        if (m_arrDevs[i].get() == element) {
            m_nIndexHint = i;
            return static_cast<int>(i);
        }
    for (std::size_t i = m_arrDevs.size(); i-- > 0;)
        if (m_arrDevs[i].get() == element) {
            m_nIndexHint = i;
            return static_cast<int>(i);
        }
    return -1;
}

void CRun::AddElement(std::unique_ptr<CDev> element)
{
    if (!element)
        return;
    if (!m_elementSet.insert(element.get())) {
        // Already in the list, which owns it.
        static_cast<void>(element.release());
        return;
    }
    const CDev& dev = *m_arrDevs.emplace_back(std::move(element));
    const int type = dev.m_nType;
    if (type == CDev::typeTapOff)
        ++m_nTapOffCount;
    // Start elements and those from typeElbow to typeSpecial need only their bill flag; the other
    // types must also be placed and not generic. A quantity gets no line here, because its line
    // carries a piece count, which ReadElements adds itself.
    bool line = false;
    if (type == CDev::typeStart || (type >= CDev::typeElbow && type <= CDev::typeSpecial))
        line = dev.m_bInBom != 0;
    else if (type != CDev::typeQuantity)
        line = dev.IsPlaced() && !dev.IsGeneric() && dev.m_bInBom != 0;
    if (line)
        AddGridLine(dev.m_strRef, 1);
}

// Gives the element back to the caller, or null when it is not in the list. The joint marks are
// tracked while it is still listed, and the bill is told last, from the element that taken keeps
// alive. Straight elements are left out of the bill step.
std::unique_ptr<CDev> CRun::RemoveElement(CDev* element)
{
    const int index = IndexOfElement(element);
    if (index < 0)
        return nullptr;
    if (CElementType::IsPathOrBend(element->m_nType) && !m_jointMarks.empty())
        TrackJointMarks(-1, element);
    std::unique_ptr<CDev> taken = std::move(m_arrDevs[static_cast<std::size_t>(index)]);
    m_arrDevs.erase(m_arrDevs.begin() + index);
    m_elementSet.erase(taken.get());
    if (taken->m_nType == CDev::typeTapOff)
        --m_nTapOffCount;
    if (taken->m_nType >= CDev::typeStart && taken->m_nType <= CDev::typeJoint &&
        taken->m_nType != CDev::typeStraight && taken->m_bInBom)
        m_pBill->RemoveReference(taken->m_strRef, 1);
    return taken;
}

void CRun::DeleteElement(CDev* element) { RemoveElement(element).reset(); }

int CRun::CountElements(std::wstring_view reference) const
{
    int count = 0;
    for (const auto& dev : m_arrDevs)
        if (dev->IsPlaced() && dev->m_strRef == reference && (dev->m_nType != CDev::typeTapOff || m_nState != 0))
            ++count;
    for (const auto& line : m_arrLinear)
        if (line->IsPlaced() && line->m_strRef == reference)
            ++count;
    return count;
}

CDev* CRun::GetOrigin() const
{
    for (auto it = m_arrDevs.rbegin(); it != m_arrDevs.rend(); ++it)
        if ((*it)->m_nType == CDev::typeStart && (*it)->IsPlaced() && !(*it)->GetParent())
            return it->get();
    return nullptr;
}

// Returns one element per call and null at the end; the first call passes restart. With children B
// and C of A the calls give A, B, A, C and null: before a postponed branch begins, its parent is
// returned again, which tells the caller where it joins. The place is kept in the run as plain
// pointers, so two walks cannot be nested and no element may be deleted between calls.
CDev* CRun::NextPathElement(bool restart, bool straightFirst)
{
    if (restart) {
        m_arrPathPending.clear();
        m_pPathResume = nullptr;
        m_pPathNext = GetOrigin();
        m_nPathLeft = m_arrDevs.size();
    }
    // Each element of a tree comes once: links that contradict the entry
    // ports (a damaged run) cannot make the walk go round for ever.
    if (m_pPathNext && m_nPathLeft == 0) {
        m_pPathNext = nullptr;
        m_pPathResume = nullptr;
        m_arrPathPending.clear();
    }
    if (m_pPathNext) {
        --m_nPathLeft;
        CDev* current = m_pPathNext;
        m_pPathNext = nullptr;
        const int entry = current->m_nEntryPort;
        // With straightFirst the neighbour at the port numbered as the entry port goes first, and
        // the loop below then skips that port. If nothing is linked there, the first other
        // neighbour found takes its place.
        if (straightFirst)
            m_pPathNext = entry >= 0 && entry < CDev::kPorts ? current->m_pNeighbour[static_cast<std::size_t>(entry)] : nullptr;
        const int parentPort = current->GetParentPort();
        for (int port = 0; port < CDev::kPorts; ++port) {
            if (port == parentPort || (straightFirst && port == entry))
                continue;
            CDev* next = current->m_pNeighbour[static_cast<std::size_t>(port)];
            if (!next)
                continue;
            if (!m_pPathNext)
                m_pPathNext = next;
            else
                m_arrPathPending.push_back(next);
        }
        // A branch has ended: the oldest postponed one is taken, so branches are resumed in the
        // order they were found.
        if (!m_pPathNext && !m_arrPathPending.empty()) {
            m_pPathResume = m_arrPathPending.front();
            m_arrPathPending.erase(m_arrPathPending.begin());
        }
        return current;
    }
    if (!m_pPathResume)
        return nullptr;
    m_pPathNext = m_pPathResume;
    m_pPathResume = nullptr;
    return m_pPathNext->GetParent();
}

const std::wstring* CRun::GetElementProp(std::wstring_view reference, std::wstring_view name) const
{
    // The first element with the reference decides, even when it lacks the property: its null is
    // returned and no further element is asked.
    for (auto it = m_arrDevs.rbegin(); it != m_arrDevs.rend(); ++it)
        if ((*it)->m_strRef == reference)
            return (*it)->GetProp(name);
    for (const auto& line : m_arrLinear)
        if (line->m_strRef == reference)
            return line->GetProp(name);
    return nullptr;
}

std::wstring CRun::MakeLinearReference(const CDev& line) const
{
    const CDimension& units = m_pDoc ? m_pDoc->GetUnitSystem() : CDimension::Metric();
    const std::wstring length = units.FormatCompound(line.m_nLength);
    // The label is read in place and the name made at its full size at once:
    // every change of a line's length names it again.
    const std::wstring* label = FindDeviceLabel(CDev::typeStraight, line.GetVariant());
    std::wstring reference = label ? std::wstring() : GetDeviceLabel(CDev::typeStraight, line.GetVariant());
    reference.reserve((label ? label->size() : reference.size()) + 3 + length.size());
    if (label)
        reference += *label;
    reference += L" - ";
    reference += length;
    return reference;
}

void CRun::RenameLinearLengths()
{
    for (const auto& line : m_arrLinear) {
        const std::wstring old = line->m_strRef;
        line->m_strRef = MakeLinearReference(*line);
        line->m_bModified = 1;
        m_pBill->ReplaceReference(old, line->m_strRef);
    }
}

void CRun::SetStartMarker(std::unique_ptr<CDev> marker)
{
    if (marker)
        marker->m_pRun = this;
    m_pStartMarker = std::move(marker);
}

// The line must not be null. The bill is not touched here, so a caller that wants a grid line adds
// it, as ReadElements does.
CDev& CRun::AddLinearLine(std::unique_ptr<CDev> line)
{
    line->m_pRun = this;
    return *m_arrLinear.emplace_back(std::move(line));
}

// --- Statistics ---

void CRun::GetStatistics(CRunStatistics& record, bool skip)
{
    record = CRunStatistics();
    if (skip)
        return;
    // This restarts the run's only path walk, so it must not be called from inside another.
    for (CDev* dev = NextPathElement(true, false); dev; dev = NextPathElement(false, false)) {
        if (dev->GetVariant() > 2)
            record.m_bWideVariant = 1;
        record.m_nLength += dev->m_nLength;
        if (CElementType::IsBend(dev->m_nType))
            ++record.m_nBends;
    }
    record.m_nTapOffs = CountTapOffUnits(*this);
}

// --- Names ---

std::wstring CRun::NextRunName(const std::wstring& name)
{
    // Counts in capital letters from the right, with Z turning to A and carrying: A gives B, AZ
    // gives BA, ZZ gives AAA, and an empty name gives A.
    std::wstring next = name;
    for (std::size_t i = next.size(); i-- > 0;) {
        if (next[i] < L'Z') {
            ++next[i];
            return next;
        }
        next[i] = L'A';
    }
    return L"A" + next;
}

// --- The run record ---

std::unique_ptr<CDev> CRun::NewElement()
{
    auto dev = std::make_unique<CDev>();
    dev->m_pRun = this;
    return dev;
}

void CRun::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The joint marks waiting for the next calculation go with the
        // properties; the run keeps no "PJP" of its own.
        TrackJointMarks(2);
        CObjWithProp::Serialize(ar);
        CObjWithProp::SetProp(L"PJP", L"");
        ar << m_strName << m_strComment << m_strCalibre;
        // Flag bits 8 to 11 share a byte with the modified mark. With flags 0x210 and mark 1 this
        // byte is 0x21 and the flags byte 0x10; loading puts 0x10 | (2 << 8) together again.
        // Higher flag bits are not stored.
        ar << static_cast<std::uint8_t>((m_nModified & 0xF) | (((m_nFlags >> 8) & 0xF) << 4));
        ar << static_cast<std::uint16_t>(m_nOrientation) << static_cast<std::uint8_t>(m_nState)
           << static_cast<std::uint8_t>(m_nFlags & 0xFF);
        WriteElements(ar);
        CBillSheetLook look(*m_pBill);
        CBillRecord(*m_pBill, look).Store(ar);
        SerializeRunLabels(ar, *this);
        return;
    }
    CObjWithProp::Serialize(ar);
    ar >> m_strName >> m_strComment >> m_strCalibre;
    std::uint8_t mark = 0, state = 0, flags = 0;
    std::uint16_t orientation = 0;
    ar >> mark >> orientation >> state >> flags;
    m_nModified = mark & 0xF;
    m_nOrientation = orientation;
    m_nState = state;
    m_nFlags = flags | (static_cast<std::uint32_t>(mark >> 4) << 8);
    // The flags must be set first: ReadElements looks at kFileFlags to know whether a start marker
    // comes next.
    ReadElements(ar);
    const CPavinDoc* doc = GetDocument();
    CBillSheetLook look(*m_pBill);
    CBillRecord(*m_pBill, look)
        .Load(ar, doc ? doc->GetDocVersion() : CPavinDoc::kCreatedVersion, !doc || doc->HasWideRecords());
    // The name was read straight into its field, past SetProp, so the bill has to be told here.
    m_pBill->Rename(m_strName);
    SerializeRunLabels(ar, *this);
    TrackJointMarks(3);
    m_nCatalogStatus = RunsKnownCatalog();
}

// Writes, in the order ReadElements expects, the marker of a run that is not started, the linear
// lines, the origin, and then the quantities and tap-off units, with a count before each list.
void CRun::WriteElements(CArchive& ar)
{
    if ((m_nFlags & kFileFlags) == 0) {
        // A run that is not started always has its marker; a stand-in keeps
        // the file readable should it be missing.
        if (!m_pStartMarker)
            SetStartMarker(NewElement());
        m_pStartMarker->Serialize(ar);
    }
    ar << static_cast<std::uint32_t>(m_arrLinear.size());
    for (const auto& line : m_arrLinear)
        line->Serialize(ar);
    CDev* origin = GetOrigin();
    ar << static_cast<std::uint8_t>(origin ? 1 : 0);
    if (origin)
        origin->Serialize(ar);
    std::vector<CDev*> sides;
    for (const auto& dev : m_arrDevs)
        if (dev->m_nType == CDev::typeQuantity || dev->m_nType == CDev::typeTapOff)
            sides.push_back(dev.get());
    ar << static_cast<std::uint32_t>(sides.size());
    for (CDev* dev : sides)
        dev->Serialize(ar);
}

void CRun::ReadElements(CArchive& ar)
{
    // Each element read adds its grid line: the item marks are written once,
    // after the last one (also when the record is damaged).
    struct MarksDeferred {
        CBillOfMaterials& bill;
        explicit MarksDeferred(CBillOfMaterials& b) : bill(b) { bill.DeferMarks(true); }
        MarksDeferred(const MarksDeferred&) = delete;
        MarksDeferred& operator=(const MarksDeferred&) = delete;
        ~MarksDeferred() { bill.DeferMarks(false); }
    } deferred(*m_pBill);
    if ((m_nFlags & kFileFlags) == 0) {
        SetStartMarker(NewElement());
        m_pStartMarker->Serialize(ar);
    }
    std::uint32_t count = 0;
    ar >> count;
    // The count comes from the file, so it is checked against the smallest record before the loop
    // makes any element.
    CheckCountFits(ar, count, kMinElementRecord);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CDev> line = NewElement();
        line->Serialize(ar);
        line->m_strRef = MakeLinearReference(*line);
        // The line is in place before its grid line, which the run's count
        // of the reference then matches.
        const CDev& added = AddLinearLine(std::move(line));
        AddGridLine(added.m_strRef, 1);
    }
    std::uint8_t started = 0;
    ar >> started;
    if (started) {
        std::unique_ptr<CDev> start = NewElement();
        m_pCurrent = start.get();
        start->Serialize(ar);
        AddElement(std::move(start));
    }
    ar >> count;
    CheckCountFits(ar, count, kMinElementRecord);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CDev> dev = NewElement();
        dev->Serialize(ar);
        // What is needed later is copied out, as AddElement takes the element away. A base code of
        // 0 stands for one piece, while 5 gives a grid line of 5 pieces.
        const bool quantity = dev->m_nType == CDev::typeQuantity;
        const std::wstring reference = dev->m_strRef;
        const int pieces = dev->m_nBaseCode == 0 ? 1 : static_cast<int>(dev->m_nBaseCode);
        AddElement(std::move(dev));
        if (quantity)
            AddGridLine(reference, pieces);
    }
}
