/*
 * Stores a tree of elements in an archive and rebuilds it, with the same field order in both
 * directions. An element's head comes first, then an open flag and a child flag for each port, a
 * set child flag being followed at once by the child's whole record, and the tail after the last
 * port. Head and tail each have a writer and a reader that must change together, since a field
 * known to one side only shifts everything after it. While reading, a child belongs to its stack
 * frame until its tail is in, and then passes to the run's element list, into which tap-off host
 * indexes point.
 */
#include "runs/CDevRecord.h"

#include "document/CBox.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/LabelArchive.h"
#include "document/Ports.h"
#include "platform/archive/CArchive.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kSubtypeBits = 0xFFu;
// Carries a subtype of 20 or more as decimal text. It is emptied after each head is written and
// after each tail is read, so it does not linger among the element's properties.
const std::wstring kStyle = L"STYLE";

[[noreturn]] void BadFormat() { ThrowArchiveException(CArchiveException::badFormat); }

bool CarriesStyle(const CDev& dev) { return dev.m_nType == CDev::typeStart || dev.m_nType == CDev::typeSpecial; }

// An element without a document counts as having the created version, so the version test in
// ReadHead still has a value to compare.
std::uint16_t DocVersion(const CDev& dev)
{
    const CPavinDoc* doc = dev.GetDocument();
    return doc ? doc->GetDocVersion() : CPavinDoc::kCreatedVersion;
}

} // namespace

// --- Writing ---

void CDevRecord::Write(CArchive& ar, CDev& root)
{
    // `port` is the next port to handle; at kPorts all ports are done and only the tail is due.
    struct Frame {
        CDev* dev;
        int port;
    };
    std::vector<Frame> stack;
    // A tree holds no more elements than its run: a walk that enters more
    // has met links that go round.
    std::size_t left = root.GetWalkBound();
    WriteHead(ar, root);
    stack.push_back({&root, 0});
    while (!stack.empty()) {
        const std::size_t top = stack.size() - 1;
        CDev* dev = stack[top].dev;
        if (stack[top].port == CDev::kPorts) {
            WriteTail(ar, *dev);
            stack.pop_back();
            continue;
        }
        // The port advances before a child is pushed, so the walk resumes at the next port once
        // the child's frame is popped. The frame is reached by index because push_back may move
        // the frames.
        const int port = stack[top].port++;
        // The link to the parent is written as no child; following it would lead the walk back up.
        CDev* child = port != dev->GetParentPort() ? dev->m_pNeighbour[static_cast<std::size_t>(port)] : nullptr;
        ar << static_cast<std::uint8_t>(dev->m_bPortOpen[static_cast<std::size_t>(port)])
           << static_cast<std::uint8_t>(child ? 1 : 0);
        if (!child)
            continue;
        // With a bound of 3 the walk enters three children and throws at the fourth; what was
        // written before that is already in the archive.
        if (left-- == 0)
            ThrowArchiveException(CArchiveException::badIndex);
        WriteHead(ar, *child);
        stack.push_back({child, 0});
    }
}

void CDevRecord::WriteHead(CArchive& ar, CDev& dev)
{
    // Copies, so that the changes below reach the archive but not the element.
    std::uint32_t code = dev.m_nCode;
    std::uint32_t base = dev.m_nBaseCode;
    // Subtype 23, for example, goes out as the text "23" with a zero low byte in both codes;
    // ReadHead takes the zero as the sign to look at the property. The property must be set before
    // the properties are serialized.
    if (dev.GetSubtype() >= 20 && CarriesStyle(dev)) {
        dev.CObjWithProp::SetProp(kStyle, qlm::FormatText(L"%d", dev.GetSubtype()));
        code &= ~kSubtypeBits;
        base &= ~kSubtypeBits;
    }
    dev.CObjWithProp::Serialize(ar);
    dev.CObjWithProp::SetProp(kStyle, L"");
    // A tap-off stores its host's index in the run in place of its base code. No host gives -1,
    // written as 0xFFFFFFFF.
    if (dev.m_nType == CDev::typeTapOff)
        base = static_cast<std::uint32_t>(dev.m_pHost ? dev.m_pHost->GetIndexInRun() : -1);

    ar << static_cast<std::uint16_t>(dev.m_nType) << code << base;
    ar << std::wstring(dev.IsGeneric() ? std::wstring(CDev::kGenericRef) : dev.m_strRef);
    ar << static_cast<std::int8_t>(dev.m_nPlaced) << static_cast<std::uint8_t>(dev.m_bModified)
       << static_cast<std::uint8_t>(dev.m_bInBom);
    ar << dev.m_strComment;
    ar << static_cast<std::int32_t>(dev.m_nLength) << static_cast<std::int32_t>(dev.m_nDrawnLength)
       << static_cast<std::int32_t>(dev.m_nSize);
    // The chain state rides behind the rating: "400" with state 3 becomes "400Z3", and state 0
    // adds nothing.
    ar << (dev.m_nChainState != 0 ? qlm::FormatText(L"%sZ%d", dev.m_strCalibre, dev.m_nChainState)
                                   : dev.m_strCalibre);
    dev.m_ptPos.Serialize(ar);
    ar << static_cast<std::uint16_t>(dev.m_nEntryPort) << static_cast<std::uint16_t>(dev.m_nOrientation);
    for (std::int32_t v : dev.m_nSection)
        ar << v;
    for (std::int32_t v : dev.m_nSectionOut)
        ar << v;
    for (int slot = 0; slot < CDev::kStoredBoxes; ++slot) {
        CBox* box = dev.GetBox(slot);
        ar << static_cast<std::uint8_t>(box ? 1 : 0);
        if (box)
            box->Serialize(ar);
    }
    // Six values follow whenever the upstream bits are set, zeros if no equipment box is found, so
    // the record's layout depends on the code alone. With several boxes the last in the list
    // supplies them.
    if ((dev.m_nCode & CDev::kUpstreamBits) != 0) {
        std::array<std::int32_t, 6> dims{};
        if (const CPavinDoc* doc = dev.GetDocument()) {
            const auto& list = doc->GetEquipmentBoxes();
            for (std::size_t i = list.size(); i-- > 0;)
                if (list[i]->m_pOwner == &dev) {
                    dims = list[i]->m_nDims;
                    break;
                }
        }
        for (std::int32_t v : dims)
            ar << v;
    }
}

void CDevRecord::WriteTail(CArchive& ar, CDev& dev)
{
    ar << static_cast<std::uint8_t>(dev.m_pRun && dev.m_pRun->GetCurrentElement() == &dev ? 1 : 0);
    SerializeDeviceLabels(ar, dev);
}

// --- Reading ---

void CDevRecord::Read(CArchive& ar, CDev& root)
{
    struct Frame {
        CDev* dev;
        std::unique_ptr<CDev> owned; // a child until its run takes it
        int port;
    };
    std::vector<Frame> stack;
    // Every element read belongs to the root's run.
    const CRangeModelTraits traits =
        ModelTraitsOf(root.m_pRun ? std::wstring_view(root.m_pRun->GetCatalog()) : std::wstring_view());
    ReadHead(ar, root, traits);
    stack.push_back({&root, nullptr, 0});
    while (!stack.empty()) {
        const std::size_t top = stack.size() - 1;
        CDev* dev = stack[top].dev;
        if (stack[top].port == CDev::kPorts) {
            ReadTail(ar, *dev);
            // The child is taken out of the frame before the pop, which would otherwise destroy
            // it. After the pop the top frame is the parent's; the root owns nothing here and
            // skips this step.
            std::unique_ptr<CDev> child = std::move(stack[top].owned);
            stack.pop_back();
            if (child) {
                if (const int parentPort = child->GetParentPort(); parentPort >= 0)
                    child->m_pNeighbour[static_cast<std::size_t>(parentPort)] = stack.back().dev;
                // If A hangs below the root and B below A, the list receives B, then A. The root
                // is not added here.
                child->m_pRun->AddElement(std::move(child));
            }
            continue;
        }
        const int port = stack[top].port++;
        std::uint8_t open = 0, hasChild = 0;
        ar >> open >> hasChild;
        dev->m_bPortOpen[static_cast<std::size_t>(port)] = open;
        if (!hasChild)
            continue;
        // A child here would overwrite the link to the parent.
        if (port == dev->GetParentPort())
            BadFormat();
        auto child = std::make_unique<CDev>();
        // Run and parent link are set before the head is read: ReadHead needs the run for labels
        // and hosts, and the parent for the orientation.
        child->m_pRun = dev->m_pRun;
        child->m_pNeighbour[static_cast<std::size_t>(OppositePort(port))] = dev;
        dev->m_pNeighbour[static_cast<std::size_t>(port)] = child.get();
        CDev* raw = child.get();
        // The frame takes ownership before the head is read, so an exception there frees the child
        // with the stack.
        stack.push_back({raw, std::move(child), 0});
        ReadHead(ar, *raw, traits);
        // A child hangs at the port it came through. One whose entry port is
        // no port at all (older and foreign files) stays below its parent
        // without a link back; another port would link it back twice.
        if (raw->m_nEntryPort != port) {
            if (raw->GetParentPort() >= 0)
                BadFormat();
            raw->m_pNeighbour[static_cast<std::size_t>(OppositePort(port))] = nullptr;
        }
    }
}

void CDevRecord::ReadHead(CArchive& ar, CDev& dev, const CRangeModelTraits& traits)
{
    dev.CObjWithProp::Serialize(ar);
    std::uint16_t type = 0;
    ar >> type;
    if (type >= CDev::kTypeCount)
        BadFormat();
    dev.m_nType = type;
    ar >> dev.m_nCode >> dev.m_nBaseCode;
    // This has to precede the legacy fixes and the label lookup, which both go by the subtype. The
    // text is cut to one byte, so 300 would give 44, and a result of 0 leaves the codes alone.
    if (dev.GetSubtype() == 0 && CarriesStyle(dev)) {
        const std::wstring* style = dev.CObjWithProp::GetProp(kStyle);
        const auto subtype = static_cast<std::uint32_t>(qlm::ParseLongPrefix(style ? *style : L"")) & kSubtypeBits;
        if (subtype > 0) {
            dev.m_nCode = (dev.m_nCode & ~kSubtypeBits) | subtype;
            dev.m_nBaseCode = (dev.m_nBaseCode & ~kSubtypeBits) | subtype;
        }
    }
    // The fixes come before the reference is read, so a generic reference gets the label of the
    // corrected subtype.
    ApplyLegacyFixes(dev, traits);

    ar >> dev.m_strRef;
    if (dev.m_strRef == CDev::kGenericRef && dev.m_pRun)
        dev.m_strRef = dev.m_pRun->GetDeviceLabel(dev.m_nType, dev.GetSubtype());
    std::int8_t placed = 0;
    std::uint8_t modified = 0, inBom = 0;
    ar >> placed >> modified >> inBom;
    dev.m_nPlaced = placed;
    dev.m_bModified = modified;
    dev.m_bInBom = inBom;
    ar >> dev.m_strComment;
    std::int32_t length = 0, drawn = 0, size = 0;
    ar >> length >> drawn >> size;
    dev.m_nLength = length;
    dev.m_nDrawnLength = drawn;
    dev.m_nSize = size;
    std::wstring rating;
    ar >> rating;
    // Splits at the first Z: "400Z3" gives rating "400" and state 3. Without a Z the whole text is
    // the rating and the state is 0.
    const std::size_t z = rating.find(L'Z');
    dev.m_strCalibre = rating.substr(0, z);
    dev.m_nChainState = z == std::wstring::npos ? 0 : static_cast<int>(qlm::ParseLongPrefix(rating.substr(z + 1)));
    dev.m_ptPos.Serialize(ar);
    std::uint16_t entry = 0, orientation = 0;
    ar >> entry >> orientation;
    dev.m_nEntryPort = entry;
    dev.m_nOrientation = orientation;
    // The stored orientation stands only for a tap-off or an element without a parent; otherwise
    // it is derived anew from the parent, which needs the entry port just read.
    if (dev.m_nType != CDev::typeTapOff)
        if (const CDev* parent = dev.GetParent())
            dev.m_nOrientation = parent->GetNeighbourOrientation(dev.m_nEntryPort);
    for (std::int32_t& v : dev.m_nSection)
        ar >> v;
    for (std::int32_t& v : dev.m_nSectionOut)
        ar >> v;
    for (int slot = 0; slot < CDev::kStoredBoxes; ++slot) {
        std::uint8_t present = 0;
        ar >> present;
        if (present)
            dev.CreateBox(slot).Serialize(ar);
    }
    // Records of documents before version 491 are read without these six values; reading them
    // there would consume the bytes that follow.
    if ((dev.m_nCode & CDev::kUpstreamBits) != 0 && DocVersion(dev) >= 491) {
        auto equipment = std::make_unique<CEquipmentBox>();
        for (std::int32_t& v : equipment->m_nDims)
            ar >> v;
        equipment->m_pOwner = &dev;
        equipment->m_nStyle = 0xFFFFFFFFu;
        // The document takes the box, which points back to the element without owning it. Without
        // a document the values are still consumed and the box is dropped.
        if (CPavinDoc* doc = dev.GetDocument())
            doc->GetEquipmentBoxes().push_back(std::move(equipment));
    }
}

void CDevRecord::ApplyLegacyFixes(CDev& dev, const CRangeModelTraits& traits)
{
    // The base code becomes a full copy of the new code, not just its low byte.
    auto setSubtype = [&dev](std::uint32_t subtype) {
        dev.m_nCode = (dev.m_nCode & ~kSubtypeBits) | subtype;
        dev.m_nBaseCode = dev.m_nCode;
    };
    // One chain, so at most one renumbering applies to a record and its result is not renumbered
    // again.
    if (dev.m_nType == CDev::typeSpecial && dev.GetSubtype() == 1 && traits.renumberedSpecials)
        setSubtype(5);
    else if (dev.m_nType == CDev::typeSpecial && dev.GetSubtype() == 6 && traits.renumberedSpecials)
        setSubtype(0);
    else if (dev.m_nType == CDev::typeStart && traits.oldStartSubtype != 0 &&
             dev.GetSubtype() == traits.oldStartSubtype)
        setSubtype(7);
    // Subtypes 2 and 102 both match. The mask and the set bits together leave the low twelve bits
    // at 0x401 and keep the higher ones.
    if (dev.m_nType == CDev::typeStart && dev.GetSubtype() % 100 == 2 && traits.oldFeedCodes) {
        dev.m_nCode = (dev.m_nCode & ~0xBFEu) | 0x401u;
        dev.m_nBaseCode = dev.m_nCode;
    }
    if (CElementType::IsBend(dev.m_nType) && traits.recomputesBendLength)
        dev.CObjWithProp::SetProp(L"ELBOW_LENG", L"");
    // The index counts elements already handed to the run, so the order in which Read adds them
    // matters. Without a run the count is 0 and no index finds a host.
    if (dev.m_nType == CDev::typeTapOff) {
        const auto index = static_cast<std::int32_t>(dev.m_nBaseCode);
        const int count = dev.m_pRun ? static_cast<int>(dev.m_pRun->GetElements().size()) : 0;
        // -1 is what a unit without host is written with; an index past the
        // elements loaded so far names no host either.
        dev.m_pHost = index < 0 || index >= count ? nullptr
                                                  : dev.m_pRun->GetElements()[static_cast<std::size_t>(index)].get();
    }
}

void CDevRecord::ReadTail(CArchive& ar, CDev& dev)
{
    std::uint8_t current = 0;
    ar >> current;
    if (current && dev.m_pRun)
        dev.m_pRun->SetCurrentElement(&dev);
    SerializeDeviceLabels(ar, dev);
    dev.CObjWithProp::SetProp(kStyle, L"");
}
