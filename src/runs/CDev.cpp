/*
 * Manages one element of a busway run: its lifetime and boxes, its place in the tree, its property
 * values and the property window's steps between elements. The entry port drives the tree logic:
 * its opposite leads to the parent, the other ports to children. The document is reached through
 * the run, so an element without a run falls back to neutral results. Price, time and weight texts
 * are worked out on demand from stored catalogue properties and the bill's quantity. They share
 * one buffer, so a returned pointer must be read or copied before the next derived value is asked
 * for.
 */
#include "runs/CDev.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBlockPool.h"
#include "document/CBox.h"
#include "document/CEquipmentBox.h"
#include "document/EditModes.h"
#include "document/LabelArchive.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "document/Ports.h"
#include "runs/CDevRecord.h"
#include "runs/CElementFacts.h"
#include "runs/COutletPlacer.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/archive/CArchive.h"

#include <bit>
#include <limits>
#include <optional>

namespace {

// The one buffer of derived property values.
std::wstring g_derived;

double Number(const std::wstring& text) { return qlm::ParseDoublePrefix(text); }

CBlockPool& ElementPool()
{
    // The pool is created at first use and is not deleted, so an element destroyed late, during
    // the teardown of static objects, still has a pool to give its block back to.
    static CBlockPool* const pool = new CBlockPool(sizeof(CDev));
    return *pool;
}

// Steps of a child's orientation by the parent's entry port (row) and the
// child's port (column); kParent marks the parent port.
constexpr int kParent = 99;
// The parent mark of a row stands in the column opposite its entry port: row 1 has it in column 5.
// The diagonal, a child that goes straight on, is 0 in each row.
constexpr int kOrientationSteps[6][6] = {
    {0, 0, 1, 1, kParent, 0},  {0, 0, 2, 0, 0, kParent},  {-1, 2, 0, kParent, 1, 0},
    {-1, 0, kParent, 0, 1, 2}, {kParent, 0, -1, -1, 0, 0}, {0, kParent, 0, 2, 0, 0}};

// Orientations are the four single-bit values 16, 32, 64 and 128, taken as a ring. One step back
// from 16 gives 128, two steps on from 32 also give 128. An input outside the four gives -1.
int TurnOrientation(int orientation, int steps)
{
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (orientation == (16 << i))
            index = i;
    if (index < 0)
        return -1;
    // The remainder is brought back to 0..3 in two stages because % keeps the sign in C++: index 0
    // with -1 step gives -1, then 3.
    return 16 << (((index + steps) % 4 + 4) % 4);
}

// Indexed by port number, and the bits do not follow the port order: port 0 is bit value 2, port 4
// is bit value 1. GetPortMask builds its result from these values.
constexpr int kPortBits[6] = {2, 16, 4, 8, 1, 32};

// Tells GetChainLength which elements it may pass through when it adds up lengths; an element that
// is no link ends the chain.
bool IsChainLink(const CDev& dev)
{
    return (dev.m_nType == CDev::typeKit && dev.GetSubtype() == 0) || (dev.m_nType == CDev::typeStraight &&
                                                                       dev.GetSubtype() == 123);
}

} // namespace

CDev::CDev() = default;

void* CDev::operator new(std::size_t size) { return ElementPool().Allocate(size); }

void CDev::operator delete(void* block, std::size_t size) { ElementPool().Free(block, size); }

// The part-slot mask stays 0 here because no box is copied: a set bit must stand for a part slot
// that holds a box.
CDev::CDev(const CDev& other)
    : CObjWithProp(), CBoxOwner(other), m_nType(other.m_nType), m_nCode(other.m_nCode),
      m_nBaseCode(other.m_nBaseCode), m_nPlaced(other.m_nPlaced), m_nEntryPort(other.m_nEntryPort),
      m_nOrientation(other.m_nOrientation), m_nLength(other.m_nLength), m_nDrawnLength(other.m_nDrawnLength),
      m_nSize(other.m_nSize), m_bInBom(other.m_bInBom), m_pRun(other.m_pRun), m_ptPos(other.m_ptPos),
      m_nSection(other.m_nSection), m_nSectionOut(other.m_nSectionOut), m_strCalibre(other.m_strCalibre),
      m_strRef(other.m_strRef), m_bModified(other.m_bModified), m_nChainState(other.m_nChainState),
      m_strComment(other.m_strComment), m_pPicture(other.m_pPicture)
{
}

// The document is fetched first and used throughout. Boxes leave the scene before they are freed,
// since the scene is handed their raw addresses.
CDev::~CDev()
{
    CPavinDoc* doc = GetDocument();
    // The ports and the body, then the part slots that hold a box, in slot
    // order.
    const auto drop = [doc](std::unique_ptr<CBox>& box) {
        if (!box)
            return;
        if (doc)
            doc->RemoveFromScene(box.get());
        box.reset();
    };
    for (int slot = 0; slot <= kBodySlot; ++slot)
        drop(m_pBox[static_cast<std::size_t>(slot)]);
    // Visits the set bits from the lowest up: countr_zero names the slot and parts & (parts - 1)
    // clears its bit. A mask of 0x280 gives slot 7, then slot 9.
    for (std::uint32_t parts = m_nPartSlots; parts != 0; parts &= parts - 1)
        drop(m_pBox[static_cast<std::size_t>(std::countr_zero(parts))]);
    if ((m_nCode & kTopByte) != 0 && doc) {
        auto& list = doc->GetEquipmentBoxes();
        // Runs from the end so that an erase shifts just the entries already visited.
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i]->m_pOwner != this)
                continue;
            doc->RemoveFromScene(list[i].get());
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The selection refers to the element by address, so it has to let go before the object is
    // gone.
    if (CDevSelection::Element() == this)
        CDevSelection::ForgetElement();
    if (m_pRun && !m_pRun->IsDestroying())
        m_pRun->DetachTapOffUnits(this);
    // A run that goes removes the labels of all its elements at once.
    if (!m_pRun || !m_pRun->IsDestroying())
        RemoveDeviceLabels(*this, true);
}

// Builds the copy on a new element, field by field, rather than through the copy constructor.
// Chain state, picture, JR flags and export number keep a new element's values.
std::unique_ptr<CDev> CDev::Clone(CRun* run) const
{
    auto copy = std::make_unique<CDev>();
    for (int i = 0; i < GetPropCount(); ++i)
        copy->AddProp(std::make_unique<CProp>(GetPropAt(i).m_strName, GetPropAt(i).m_strValue));
    copy->m_pageKinds = m_pageKinds;
    copy->m_nType = m_nType;
    copy->m_nCode = m_nCode;
    copy->m_nBaseCode = m_nBaseCode;
    copy->m_strRef = m_strRef;
    copy->m_nPlaced = m_nPlaced;
    copy->m_pRun = m_pRun;
    copy->m_strComment = m_strComment;
    copy->m_nLength = m_nLength;
    copy->m_nDrawnLength = m_nDrawnLength;
    copy->m_nSize = m_nSize;
    copy->m_strCalibre = m_strCalibre;
    copy->m_ptPos = m_ptPos;
    copy->m_nEntryPort = m_nEntryPort;
    copy->m_nOrientation = m_nOrientation;
    copy->m_bModified = m_bModified;
    copy->m_nSection = m_nSection;
    copy->m_nSectionOut = m_nSectionOut;
    copy->m_pHost = m_pHost;
    copy->m_bInBom = m_bInBom;
    copy->m_bPortOpen = m_bPortOpen;
    // These pointers still lead into the source's tree. Until the caller relinks them, a walk from
    // the copy would enter the original elements.
    copy->m_pNeighbour = m_pNeighbour;
    for (int slot = 0; slot < kBoxSlots; ++slot) {
        const CBox* source = m_pBox[static_cast<std::size_t>(slot)].get();
        if (!source)
            continue;
        // CreateBox makes the copy the owner and sets its part-slot bit, so the mask is rebuilt
        // here and needs no copying of its own.
        CBox& box = copy->CreateBox(slot);
        box.m_bHighlight = source->m_bHighlight;
        box.m_nStyle = source->m_nStyle;
        box.Set(source->m_Centre, source->m_nLength, source->m_nWidth, source->m_nHeight);
    }
    // Without a run given, the copy stays attached to the source's run and gets no equipment box.
    if (run) {
        copy->m_pRun = run;
        CPavinDoc* sourceDoc = GetDocument();
        CPavinDoc* targetDoc = run->GetDocument();
        // The test covers just the two upstream bits of the code, whereas the destructor looks for
        // equipment boxes when any bit of the top byte is set.
        if ((m_nCode & kUpstreamBits) != 0 && sourceDoc && targetDoc) {
            const auto& list = sourceDoc->GetEquipmentBoxes();
            for (std::size_t i = list.size(); i-- > 0;) {
                if (list[i]->m_pOwner != this)
                    continue;
                auto equipment = std::make_unique<CEquipmentBox>();
                equipment->m_pOwner = copy.get();
                equipment->m_nStyle = 0xFFFFFFFFu;
                equipment->m_nDims = list[i]->m_nDims;
                targetDoc->GetEquipmentBoxes().push_back(std::move(equipment));
                // One box is enough: the search runs from the end of the list, so the last box
                // owned by the source is the one copied. When both runs share a document, the list
                // being walked has just grown.
                break;
            }
        }
    }
    return copy;
}

void CDev::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        CDevRecord::Write(ar, *this);
    else
        CDevRecord::Read(ar, *this);
}

// Null for an element without a run. Callers in this class test for it and then skip the scene,
// the coefficient or the modified flag.
CPavinDoc* CDev::GetDocument() const { return m_pRun ? m_pRun->GetDocument() : nullptr; }

// Entry port 1 gives parent port 5, since a child hanging on the -z side looks back to its parent
// along +z. Callers take a negative result as no parent port.
int CDev::GetParentPort() const { return OppositePort(m_nEntryPort); }

std::size_t CDev::GetWalkBound() const
{
    // Without a run there is no element count to go by, so the largest value leaves the walk
    // practically unbounded.
    return m_pRun ? m_pRun->GetElements().size() : std::numeric_limits<std::size_t>::max();
}

CDev* CDev::GetParent() const
{
    const int port = GetParentPort();
    return port >= 0 ? m_pNeighbour[static_cast<std::size_t>(port)] : nullptr;
}

// The old box goes first, through DeleteBox, so that it also leaves the scene. The returned
// reference holds until the slot is filled again or emptied.
CBox& CDev::CreateBox(int slot)
{
    DeleteBox(slot);
    auto& box = m_pBox[static_cast<std::size_t>(slot)];
    // Every member has its initialiser: a value-initialisation would first
    // fill the box's seven lines with zeros, then write them again.
    box.reset(new CBox);
    box->m_pOwner = this;
    box->NoteSlot(slot);
    // Slots up to the body have no bit in the mask; the destructor goes through those one by one.
    if (slot > kBodySlot)
        m_nPartSlots |= 1u << slot;
    return *box;
}

// May be called on an empty slot. The scene must drop the box before reset() frees it.
void CDev::DeleteBox(int slot)
{
    auto& box = m_pBox[static_cast<std::size_t>(slot)];
    if (box)
        if (CPavinDoc* doc = GetDocument())
            doc->RemoveFromScene(box.get());
    box.reset();
    if (slot > kBodySlot)
        m_nPartSlots &= ~(1u << slot);
}

// An element without a run has no label to compare with and so does not count as generic.
bool CDev::IsGeneric() const
{
    if (!m_pRun)
        return false;
    // The type table's label compared in place; only a made-up label is built.
    if (const std::wstring* label = m_pRun->FindDeviceLabel(m_nType, GetSubtype()))
        return m_strRef == *label;
    return m_strRef == m_pRun->GetDeviceLabel(m_nType, GetSubtype());
}

// --- Properties ---

const std::wstring* CDev::GetProp(std::wstring_view name) const
{
    // The literals carry their length, so no comparison has to measure a name first.
    using namespace std::string_view_literals;
    // The three field-backed names are answered before the stored properties are searched, so a
    // stored property of the same name cannot hide the field.
    if (name == L"Ref"sv)
        return &m_strRef;
    if (name == L"Comment"sv)
        return &m_strComment;
    if (name == L"Calibre"sv)
        return &m_strCalibre;
    const CPavinDoc* doc = GetDocument();
    const double coef = doc ? doc->GetGlobalCoef() : 1.0;
    if (name == L"CoefGlob"sv) {
        g_derived = qlm::FormatText(L"%.3f", coef);
        return &g_derived;
    }
    // The discount is the complement of the coefficient: 0.85 is shown as "15.0%".
    if (name == L"RemiseGlob"sv) {
        g_derived = qlm::FormatText(L"%.1f%%", (1.0 - coef) * 100.0);
        return &g_derived;
    }
    if (name == L"PrixVR"sv) {
        const std::wstring* sale = GetProp(L"PrixV");
        if (!sale)
            return nullptr;
        // The sale price may itself lie in g_derived. It is turned into a number before the
        // assignment overwrites the buffer.
        g_derived = qlm::FormatText(L"%.2f", Number(*sale) * coef);
        return &g_derived;
    }
    // A stored value takes precedence over a derived one. This is how a CoefVente written by
    // SetProp replaces the catalogue's factor.
    if (const std::wstring* stored = CObjWithProp::GetProp(name))
        return stored;
    return DeriveProp(name);
}

// Derived values build on each other by calling GetProp again: PrixV needs PrixT, which needs
// PrixU. Null means that the name is unknown, the catalogue value is absent, or the bill row gives
// none.
const std::wstring* CDev::DeriveProp(std::wstring_view name) const
{
    // The literals carry their length: a name that is none of these (most
    // asked names) is turned away without measuring a literal.
    using namespace std::string_view_literals;
    static constexpr std::wstring_view kRowKeys[] = {L"PrixU",  L"PrixT",  L"CoefVente", L"PrixV", L"TPoseU",
                                                     L"TPoseT", L"PoidsU", L"PoidsT",    L"Remise", L"PrixVU"};
    // Hands out a copy, not the pointer, because the next GetProp call may refill the shared
    // buffer while the first value is still needed.
    auto source = [this](std::wstring_view key) -> std::optional<std::wstring> {
        const std::wstring* value = GetProp(key);
        return value ? std::optional<std::wstring>(*value) : std::nullopt;
    };
    auto result = [](std::wstring text) {
        g_derived = std::move(text);
        return &g_derived;
    };
    if (name == L"ENumber"sv || name == L"Designation"sv) {
        const std::wstring* value =
            CObjWithProp::GetProp(name == L"ENumber"sv ? L"VOz2_ENumber"sv : L"VOz2_Designation"sv);
        return value ? result(*value) : nullptr;
    }
    bool rowKey = false;
    for (std::wstring_view key : kRowKeys)
        rowKey = rowKey || key == name;
    // Other names leave here, before the costlier search for the bill row.
    if (!rowKey)
        return nullptr;

    double quantity = 0.0;
    // Without a run or a quantity cell the quantity stays 0, so the totals come out as zero rather
    // than null.
    if (m_pRun) {
        const CBillOfMaterials& bill = m_pRun->GetBill();
        const int row = bill.FindRow(m_strRef);
        // A group letter text ending in a lower-case letter withholds the row values. With "1a" or
        // "1b" all of them are null; with "1c" PrixU alone is still answered.
        if (const std::optional<std::wstring> letters = bill.GetCellText(row, CBillOfMaterials::kindGroupLetter);
            letters && !letters->empty() && letters->back() >= L'a') {
            if (name != L"PrixU" || letters->back() <= L'b')
                return nullptr;
        }
        if (const std::optional<std::wstring> count = bill.GetCellText(row, CBillOfMaterials::kindQuantity))
            quantity = Number(*count);
    }
    const double coef = GetDocument() ? GetDocument()->GetGlobalCoef() : 1.0;
    if (name == L"PrixU"sv) {
        const std::wstring* cost = CObjWithProp::GetProp(L"VOz2_Std_Cost");
        if (!cost)
            return nullptr;
        // The cost is stored in ten-thousandths, and trailing zeros choose the number of decimals,
        // with two as the minimum: 12345 gives "1.2345", 12340 gives "1.234", 12300 gives "1.23".
        const long whole = qlm::ParseLongPrefix(*cost);
        const wchar_t* format = whole % 10 != 0 ? L"%.4f" : whole % 100 != 0 ? L"%.3f" : L"%.2f";
        return result(qlm::FormatText(format, Number(*cost) * 0.0001));
    }
    if (name == L"CoefVente"sv) {
        const std::wstring* discount = CObjWithProp::GetProp(L"VOz2_Std_Discount");
        return discount ? result(qlm::FormatText(L"%.4g", Number(*discount))) : nullptr;
    }
    // Labour is stored in hundredths and weight in thousandths: 150 gives "1.50", 2500 gives
    // "2.500".
    if (name == L"TPoseU"sv || name == L"PoidsU"sv) {
        const bool time = name == L"TPoseU"sv;
        const std::wstring* value = CObjWithProp::GetProp(time ? L"VOz2_Std_Labor" : L"VOz2_Weight");
        if (!value)
            return nullptr;
        return result(qlm::FormatText(time ? L"%.2f" : L"%.3f", Number(*value) * (time ? 0.01 : 0.001)));
    }
    // Totals multiply the unit value as already formatted, so its rounding carries over. A PrixU
    // of "1.2345" with quantity 3 makes 3.7035, shown as "3.70".
    if (name == L"PrixT"sv || name == L"TPoseT"sv || name == L"PoidsT"sv) {
        const std::wstring_view unitKey =
            name == L"PrixT"sv ? L"PrixU"sv : name == L"TPoseT"sv ? L"TPoseU"sv : L"PoidsU"sv;
        const std::optional<std::wstring> unit = source(unitKey);
        if (!unit)
            return nullptr;
        return result(qlm::FormatText(name == L"PoidsT"sv ? L"%.3f" : L"%.2f", quantity * Number(*unit)));
    }
    // Starts from the rounded PrixT, and a missing factor counts as 1: "3.70" with factor 0.8
    // gives "2.96". The global coefficient is not in this value; PrixVR adds it.
    if (name == L"PrixV"sv) {
        const std::optional<std::wstring> total = source(L"PrixT"sv);
        if (!total)
            return nullptr;
        const std::wstring factor = source(L"CoefVente"sv).value_or(L"1");
        return result(qlm::FormatText(L"%.2f", Number(*total) * Number(factor)));
    }
    // A factor of 0.85 reads as "15%". Unlike PrixV, a missing factor gives null here, not a
    // discount of zero.
    if (name == L"Remise"sv) {
        const std::optional<std::wstring> factor = source(L"CoefVente"sv);
        return factor ? result(qlm::FormatText(L"%.4g%%", (1.0 - Number(*factor)) * 100.0)) : nullptr;
    }
    // PrixVU
    const std::optional<std::wstring> unit = source(L"PrixU"sv);
    if (!unit)
        return nullptr;
    const std::wstring factor = source(L"CoefVente"sv).value_or(L"1");
    return result(qlm::FormatText(L"%.2f", coef * Number(factor) * Number(*unit)));
}

int CDev::SetProp(const std::wstring& name, const std::wstring& value)
{
    using namespace std::string_view_literals;
    CPavinDoc* doc = GetDocument();
    // The document is marked before the name is looked at, so even a refused or unchanged value
    // leaves it modified.
    if (doc)
        doc->SetModifiedFlag(true);
    if (name == L"PrixVR"sv)
        return 0;
    // Both names set the same document-wide coefficient: a RemiseGlob of 15 is stored as 0.85,
    // just like a CoefGlob of 0.85. Element fields and the element's modified flag are not
    // touched.
    if (name == L"RemiseGlob"sv || name == L"CoefGlob"sv) {
        const double number = Number(value);
        if (doc)
            doc->SetGlobalCoef(static_cast<float>(name == L"CoefGlob"sv ? number : (100.0 - number) * 0.01));
        if (m_pRun)
            m_pRun->GetBill().NumberItems(0);
        return 1;
    }
    if (name == L"Remise"sv) {
        // The discount is not kept under its own name but turned into the factor: 15 becomes a
        // CoefVente of "0.85", from which DeriveProp works the discount out again.
        SetProp(L"CoefVente", qlm::FormatText(L"%.4g", (100.0 - Number(value)) * 0.01));
        return 1;
    }
    std::wstring* field = name == L"Ref"sv ? &m_strRef : name == L"Comment"sv ? &m_strComment
                          : name == L"Calibre"sv                        ? &m_strCalibre
                                                                        : nullptr;
    if (field) {
        // An equal value leaves the element's own modified flag alone.
        if (*field == value)
            return 0;
        *field = value;
        m_bModified = 1;
        return 1;
    }
    const int changed = CObjWithProp::SetProp(name, value);
    if (changed)
        m_bModified = 1;
    return changed;
}

void CDev::RemoveCatalogProps()
{
    // Goes backwards so that a removal does not shift entries still to be checked. GetPropAt
    // counts from 0 and SetPropAt from 1, hence i - 1 in one and i in the other.
    for (int i = GetPropCount(); i >= 1; --i)
        if (qlm::StartsWith(GetPropAt(i - 1).m_strName, L"VOz2_"))
            SetPropAt(static_cast<std::uint16_t>(i), L"");
}

// --- Tree ---

int CDev::GetIndexInRun() const
{
    if (!m_pRun)
        return -1;
    int counter = -1;
    if (CDev* origin = m_pRun->GetOrigin()) {
        struct Frame {
            const CDev* dev;
            int port;
        };
        // An explicit stack replaces recursion, so a long run cannot exhaust the call stack. Each
        // frame remembers the next port to try.
        std::vector<Frame> stack{{origin, 0}};
        // Each element of a tree is entered once: links that contradict the
        // entry ports cannot make the walk go round for ever.
        std::size_t left = m_pRun->GetElements().size();
        while (!stack.empty()) {
            Frame& frame = stack.back();
            // An element gets its number once all its ports are done, which puts children first.
            // An origin with leaf children at ports 1 and 4 gives them 0 and 1 and gets 2 itself.
            if (frame.port == kPorts) {
                ++counter;
                if (frame.dev == this)
                    return counter;
                stack.pop_back();
                continue;
            }
            const int port = frame.port++;
            const CDev* child = port != frame.dev->GetParentPort() ? frame.dev->m_pNeighbour[port] : nullptr;
            if (child && left > 0) {
                --left;
                // push_back may move the frames, so the reference `frame` must not be used after
                // this; its port was advanced beforehand.
                stack.push_back({child, 0});
            }
        }
    }
    // Side elements go on with the same counter after the tree. An element that is neither in the
    // tree nor of these two types ends with -1.
    for (const auto& dev : m_pRun->GetElements()) {
        if (dev->m_nType == typeQuantity || dev->m_nType == typeTapOff) {
            ++counter;
            if (dev.get() == this)
                return counter;
        }
    }
    return -1;
}

int CDev::GetNeighbourOrientation(int port) const
{
    // With a port out of range the table cannot be read, and the child simply takes this element's
    // orientation.
    if (port < 0 || port >= kPorts || m_nEntryPort < 0 || m_nEntryPort >= kPorts)
        return m_nOrientation;
    // Entry port 1 with a child at port 2 reads 2 steps, so orientation 16 becomes 64.
    int steps = kOrientationSteps[m_nEntryPort][port];
    if (steps == kParent)
        return -1;
    // For this subtype the child that goes straight on is turned half the ring further: the
    // table's 0 becomes 2, and 16 becomes 64.
    if (m_nType == typeSpecial && GetSubtype() == 7 && port == m_nEntryPort)
        steps += 2;
    // Zero steps skip TurnOrientation, so an orientation outside its four values is passed on
    // unchanged instead of becoming -1.
    return steps == 0 ? m_nOrientation : TurnOrientation(m_nOrientation, steps);
}

int CDev::GetPortMask() const
{
    int mask = 0;
    for (int port = 0; port < kPorts; ++port)
        if (m_bPortOpen[static_cast<std::size_t>(port)])
            mask |= kPortBits[port];
    const CPavinDoc* doc = GetDocument();
    // While turning, just the two elbow types offer directions, and then only as long as the run's
    // state is 0.
    if (doc && doc->GetEditMode() == edit_mode::kTurn) {
        if (m_pRun && m_pRun->m_nState != 0)
            return 0;
        if (m_nType == typeElbowStraight)
            return mask;
        if (m_nType != typeElbow)
            return 0;
        const int parentPort = GetParentPort();
        // The first child found decides: the direction opposite to it is taken out. With a child
        // at port 2, the bit of port 3 (value 8) goes. An elbow without a child keeps the whole
        // mask.
        for (int port = 0; port < kPorts; ++port)
            if (port != parentPort && m_pNeighbour[static_cast<std::size_t>(port)])
                return mask & ~kPortBits[OppositePort(port)];
        return mask;
    }
    // Outside the turn mode an elbow offers no direction, whatever its port flags say.
    return m_nType == typeElbow ? 0 : mask;
}

void CDev::ApplyCalibre(std::wstring& reference) const
{
    // Characters are replaced in place and the reference keeps its length: rating "125" over
    // "ABC000X" gives "ABC125X". A rating too long for the reference is cut off, one of three
    // characters or fewer is left as it is.
    for (std::size_t i = 0; i < m_strCalibre.size() && i + 3 < reference.size(); ++i)
        reference[i + 3] = m_strCalibre[i];
}

// The two directions count differently. Toward the parent, the own length is included and the
// first element that is no chain link is left out. Toward a child, the own length is left out and
// that first element is included. For an element of 1000 with a link of 500 and then a non-link of
// 300, the results are 1500 and 800.
int CDev::GetChainLength(int port, int which) const
{
    auto length = [which](const CDev& dev) { return which == 0 ? dev.m_nLength : dev.m_nDrawnLength; };
    const int parentPort = GetParentPort();
    std::size_t left = GetWalkBound();
    int total = 0;
    if (port == -1 || port == parentPort) {
        if (parentPort < 0)
            return length(*this);
        total = length(*this);
        // The walk keeps to the same port number throughout, so it follows the chain in one
        // straight direction.
        for (const CDev* dev = m_pNeighbour[parentPort]; dev && IsChainLink(*dev) && left-- > 0;
             dev = dev->m_pNeighbour[parentPort])
            total += length(*dev);
        return total;
    }
    if (port < 0 || port >= kPorts)
        return 0;
    for (const CDev* dev = m_pNeighbour[port]; dev && left-- > 0; dev = dev->m_pNeighbour[port]) {
        total += length(*dev);
        if (!IsChainLink(*dev))
            break;
    }
    return total;
}

// --- Navigation ---

int CDev::SelectedPart() const { return CDevSelection::Part(); }

CObjWithProp* CDev::GetNext()
{
    // Each element offers two stops, its link box toward the parent and its body. From the link
    // box the next stop is the element's own body, so the element returns itself.
    if (SelectedPart() == GetParentPort())
        return HasBody() ? this : nullptr;
    const int parentPort = GetParentPort();
    for (int port = 0; port < kPorts; ++port) {
        CDev* child = port != parentPort ? m_pNeighbour[port] : nullptr;
        if (child && child->HasBody())
            return child;
    }
    return nullptr;
}

CObjWithProp* CDev::GetPrev()
{
    CDev* parent = GetParent();
    // From the body the step back is to the element's own link box, which is offered when the
    // parent has a body; from another part it is the parent.
    if (SelectedPart() == CDevSelection::partBody)
        return parent && parent->HasBody() ? this : nullptr;
    return parent && parent->HasBody() ? parent : nullptr;
}

CObjWithProp* CDev::GetNextSame()
{
    if (!m_pRun || m_pRun->m_nState == 0)
        return nullptr;
    // Takes the child at the lowest port. The search in GetNextSame follows this one path down and
    // does not look into further branches.
    auto firstChild = [](const CDev* dev) -> CDev* {
        const int parentPort = dev->GetParentPort();
        for (int port = 0; port < kPorts; ++port)
            if (port != parentPort && dev->m_pNeighbour[port])
                return dev->m_pNeighbour[port];
        return nullptr;
    };
    std::size_t left = GetWalkBound();
    for (CDev* dev = firstChild(this); dev && left-- > 0; dev = firstChild(dev))
        if (dev->m_strRef == m_strRef && dev->HasBody())
            return dev;
    return nullptr;
}

CObjWithProp* CDev::GetPrevSame()
{
    if (!m_pRun || m_pRun->m_nState == 0)
        return nullptr;
    std::size_t left = GetWalkBound();
    for (CDev* dev = GetParent(); dev && left-- > 0; dev = dev->GetParent()) {
        if (dev->m_strRef != m_strRef || !dev->HasBody())
            continue;
        // With a link box selected, Select would go to the match's link box toward its parent. A
        // match without a parent has no such link, so there is nothing to step to.
        if (SelectedPart() < CDevSelection::partBody && !dev->GetParent())
            return nullptr;
        return dev;
    }
    return nullptr;
}

void CDev::Select(CObjWithProp* target, int how)
{
    auto* element = dynamic_cast<CDev*>(target);
    // The part is read before the selection is cleared in the next statement; the cases below
    // depend on what was selected before.
    const int part = SelectedPart();
    SelectBox(this, 0, nullptr);
    if (!element)
        return;
    const bool body = part == CDevSelection::partBody;
    switch (how) {
    // Cases 1 and 2 mirror GetPrev and GetNext: a move stays within this element or crosses to the
    // neighbour, depending on whether the body was selected.
    case 1:
        if (body)
            SelectBox(this, 1, GetBox(GetParentPort()));
        else
            SelectBox(element, 1, element->GetBox(kBodySlot));
        break;
    case 2:
        if (!body)
            SelectBox(this, 1, GetBox(kBodySlot));
        else
            for (int port = 0; port < kPorts; ++port)
                if (m_pNeighbour[static_cast<std::size_t>(port)] == element) {
                    // The port opposite to the one the child hangs at is the child's own end of
                    // the link, its parent port.
                    SelectBox(element, 1, element->GetBox(OppositePort(port)));
                    break;
                }
        break;
    case 3:
    case 4:
        // A step to an element with the same reference keeps the kind of part: body to body, link
        // box to link box.
        SelectBox(element, 1, element->GetBox(body ? kBodySlot : element->GetParentPort()));
        break;
    default:
        break;
    }
    // Comes after SelectBox because the page list is taken according to the selection at that
    // moment.
    element->NotifyPropWindow(CPropWindowLink::msgShow);
    if (CPavinDoc* doc = GetDocument())
        doc->UpdateAllViews(nullptr);
}

int CDev::NotifyPropWindow(int message)
{
    m_pageKinds.clear();
    if (message == CPropWindowLink::msgShow || message == CPropWindowLink::msgPostShow) {
        // Withdraws the element from the window before showing it again. The nested call clears
        // the page list, so the list must be filled after it; being no show message, it does not
        // recurse further.
        NotifyPropWindow(CPropWindowLink::msgGone);
        if (m_pRun)
            m_pageKinds = m_pRun->GetElementPageKinds(*this);
    }
    return CPropWindowLink::Notify(this, message);
}

// --- CBoxOwner ---

CBox* CDev::GetBox(int slot) const
{
    return slot >= 0 && slot < kBoxSlots ? m_pBox[static_cast<std::size_t>(slot)].get() : nullptr;
}

CBoxOwner* CDev::GetNeighbour(int port) const
{
    return port >= 0 && port < kPorts ? m_pNeighbour[static_cast<std::size_t>(port)] : nullptr;
}

// No run reads as state 0, the state in which the searches for equal references give nothing.
int CDev::GetRunCalcState() const { return m_pRun ? m_pRun->m_nState : 0; }

const std::wstring* CDev::GetRunProp(std::wstring_view name) const
{
    return m_pRun ? m_pRun->GetProp(name) : nullptr;
}

const CBoxProjector* CDev::GetScene() const
{
    const CPavinDoc* doc = GetDocument();
    return doc ? &doc->GetScene() : nullptr;
}

// Counts the equipment boxes of the whole document, not just those of this element;
// GetEquipmentBox takes its index in that same list.
int CDev::GetEquipmentBoxCount() const
{
    const CPavinDoc* doc = GetDocument();
    return doc ? static_cast<int>(doc->GetEquipmentBoxes().size()) : 0;
}

const CBox* CDev::GetEquipmentBox(int index) const
{
    const CPavinDoc* doc = GetDocument();
    if (!doc || index < 0 || index >= static_cast<int>(doc->GetEquipmentBoxes().size()))
        return nullptr;
    return doc->GetEquipmentBoxes()[static_cast<std::size_t>(index)].get();
}

void CDev::ComputeOutlets(CBox& box, int face, int flag) const
{
    COutletPlacer(box, CElementFacts::Default()).ComputeCentres(face, flag);
}
