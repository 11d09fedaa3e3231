// The JT element options "EH44", "ED31" and "ETFT" and the page list of the
// selected element.

#include "ranges/CRunJT.h"

#include "document/Ports.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"

namespace {

// The element that holds the options of `element`: from the element itself
// along its direction port past placed joints and in-line pieces (with
// `strictKits`, only plain in-line pieces: subtype 0 and second code 0).
CDev& OwningElement(CDev& element, bool strictKits)
{
    // A port outside 0 to kPorts - 1 gives no direction to follow, so the element counts as its
    // own owner and the array index below stays in range.
    const int port = element.GetEntryPort();
    if (port < 0 || port >= CDev::kPorts)
        return element;
    CDev* current = &element;
    // The step limit ends the walk even if the neighbour links form a ring.
    for (int steps = 0; steps < CDev::kMaxTreeDepth; ++steps) {
        const bool joint = current->m_nType == CDev::typeJoint && current->IsPlaced();
        const bool kit = current->m_nType == CDev::typeKit &&
                         (!strictKits || (current->GetSubtype() == 0 && (current->m_nBaseCode & 0xFF) == 0));
        CDev* next = current->m_pNeighbour[static_cast<std::size_t>(port)];
        // The walk stops on the first element that is neither kind, or on a joint or piece with
        // nothing beyond it, so there is always an element to return.
        if (!(joint || kit) || !next)
            break;
        current = next;
    }
    return *current;
}

int WriteOption(CDev& owner, std::wstring_view key, int value)
{
    // The property holds "1" or an empty text and no other number: a value of 5 is stored as "1"
    // and returned as 1.
    owner.SetProp(std::wstring(key), value == 0 ? std::wstring() : std::wstring(L"1"));
    return value == 0 ? 0 : 1;
}

bool IsSet(const std::wstring* value) { return value && qlm::TextToInt(*value) != 0; }

} // namespace

bool CRunJT::ReadOption(const CDev& element, std::wstring_view key, bool strictKits) const
{
    // The cast only lets the shared walk accept the element; this path reads the property and
    // changes nothing.
    return IsSet(OwningElement(const_cast<CDev&>(element), strictKits).GetProp(key));
}

bool CRunJT::HasEH44() const
{
    const int neutral = RunNumber(L"Neutral");
    return IsJta() && Rating() == 25 && neutral >= 6 && neutral <= 8;
}

int CRunJT::OptionEH44(CDev& element, int value)
{
    // Where the run does not offer the option, a read and a write both give 0, and a property
    // stored earlier stays as it is.
    if (!HasEH44())
        return 0;
    // A negative value asks for the current state, zero or more writes it. Both use the strict
    // walk, so a read looks at the same element that a write changed.
    if (value < 0)
        return ReadOption(element, L"EH44", true) ? 1 : 0;
    return WriteOption(OwningElement(element, true), L"EH44", value);
}

int CRunJT::OptionETFT(CDev& element, int value)
{
    if (value < 0)
        return ReadOption(element, L"ETFT", true) ? 1 : 0;
    return WriteOption(OwningElement(element, true), L"ETFT", value);
}

// Later sources override earlier ones: the stored property, then the forced "1" for neutral 8 with
// variant 1 and a chain length of 2000, then the neighbour's reference for variant 3. The rating
// check comes last and beats them all.
bool CRunJT::ReadED31(const CDev& element) const
{
    const std::wstring* stored = OwningElement(const_cast<CDev&>(element), false).GetProp(L"ED31");
    std::wstring value = stored ? *stored : std::wstring();
    if (RunNumber(L"Neutral") == 8 && element.GetVariant() == 1 && element.GetChainLength(-1, 0) == 2000)
        value = L"1";
    if (m_nState != 0 && element.GetVariant() == 3)
        if (const CDev* neighbour = element.FindNonGenericNeighbour()) {
            const std::wstring& reference = neighbour->m_strRef;
            const bool joined = IsJoinedReference(reference) != 0;
            // The code and its digit sit at 16 and 18 in a joined reference, at 7 and 12 in a
            // plain one. Without "ED" there, the value found so far stands.
            if (reference.size() > 12 && qlm::ref::IsAt(reference, joined ? 16 : 7, L"ED"))
                value = qlm::ref::At(reference, joined ? 18 : 12) == L'1' ? L"1" : L"0";
        }
    if (Rating() == 63 || (Rating() == 50 && IsJta()))
        return false;
    return qlm::TextToInt(value) != 0;
}

int CRunJT::OptionED31(CDev& element, int value)
{
    if (value < 0)
        return ReadED31(element) ? 1 : 0;
    // A write returns the stored state without the overrides of ReadED31. With rating 63, writing
    // 1 returns 1 while a read still gives 0.
    return WriteOption(OwningElement(element, false), L"ED31", value);
}

// The value n is passed on unchanged, so a negative n reads here too; an unknown option name gives
// 0.
int CRunJT::ElementOption(std::wstring_view option, CDev& element, int n)
{
    if (option == L"EH44")
        return OptionEH44(element, n);
    if (option == L"ED31")
        return OptionED31(element, n);
    if (option == L"ETFT")
        return OptionETFT(element, n);
    return 0;
}

CRunJT::PageList CRunJT::GetElementPages(CDev& element, const PageList& basePages)
{
    // Base element page slots and the range's.
    enum { kLength = 0, kElbow = 3, kGroup = 4, kFeed = 5, kPhase = 6, kCoverBefore = 7, kRiser = 8,
           kCoverAfter = 9, kFlex = 10, kAdapter = 11 };
    // The group page ends the copy of the base pages and is appended again at the very end, so the
    // pages added in between always stand before it.
    const CPageEntry* const group = GetElementPage(kGroup);
    PageList list;
    for (const CPageEntry& page : basePages) {
        if (group && page.SamePage(*group))
            break;
        list.push_back(page);
        list.back().mode = 0;
    }
    // Appends the page of the slot (nothing for an empty slot or a full
    // list); the entry appended, or null.
    auto add = [&](int slot) -> CPageEntry* {
        const CPageEntry* page = GetElementPage(slot);
        // One slot is kept back for the group page. The pointer returned is good only until the
        // next page is appended, since the list may then move its entries.
        if (!page || list.size() + 1 >= static_cast<std::size_t>(kElementPageSlots))
            return nullptr;
        list.push_back(*page);
        return &list.back();
    };

    if (CDevSelection::Part() >= CDevSelection::partBody) {
        const int subtype = element.GetSubtype();
        const int port = element.GetEntryPort();
        switch (element.m_nType) {
        case CDev::typeStart:
            if (subtype == 2 || subtype == 3 || subtype == 6) {
                const CPageEntry* feed = GetElementPage(kFeed);
                const CPageEntry* before = GetElementPage(kCoverBefore);
                // If the feed page is already last, the cover page takes its place and the feed
                // page follows, which gives the order cover, feed without listing feed twice.
                if (!list.empty() && feed && list.back().SamePage(*feed) && before) {
                    list.back() = *before;
                    list.push_back(*feed);
                } else {
                    add(kCoverBefore);
                }
                add(kFlex);
                add(kCoverAfter);
            } else if (subtype == 7 || subtype == 9) {
                add(kAdapter);
            }
            add(kPhase);
            break;
        case CDev::typeSpecial:
            if (subtype == 6)
                if (CPageEntry* page = add(kLength))
                    page->mode = 6;
            break;
        case CDev::typeKit:
            add(kRiser);
            break;
        case CDev::typeElbow:
            if (CPageEntry* page = add(kElbow)) {
                page->mode = 0;
                // Looks for the first connected port other than the one opposite the entry port;
                // with none, the entry port itself is used for the side.
                const int back = OppositePort(port);
                int other = port;
                for (int p = 0; p < CDev::kPorts; ++p)
                    if (p != back && element.m_pNeighbour[static_cast<std::size_t>(p)]) {
                        other = p;
                        break;
                    }
                const int side = GetConnectionSide(element, back, other, 0);
                // Sides 1 and 2 leave the mode at 0, other results set its lowest bit.
                if (side != 1 && side != 2)
                    page->mode |= 1;
            }
            break;
        default:
            break;
        }
    }
    if (group) {
        list.push_back(*group);
        list.back().mode = 0;
    }
    return list;
}

std::vector<CPageEntry> CRunJT::GetElementPageKinds(CDev& element)
{
    return GetElementPages(element, CRun::GetElementPageKinds(element));
}
