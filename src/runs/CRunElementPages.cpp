// The element pages every run lists for the selected element or port; the
// ranges add theirs around them.

#include "runs/CRun.h"

#include "runs/TextNumber.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CDevTypeRow.h"

namespace {

// The element page slots of every run.
enum { kLength = 0, kJoint = 1, kType = 2, kElbow = 3, kGroup = 4, kFeed = 5, kPhase = 6 };

} // namespace

// A row counts when its id is the element's category and its sub id is at least 100 with the
// subtype as its last two digits: 103 and 203 both match subtype 3, a plain 3 does not.
bool CRun::HasFeedPage(const CDev& element) const
{
    const int category = ElementTypeToCategory(element.m_nType);
    for (const CDevTypeRow& row : GetDevTypes()) {
        const int subId = qlm::TextToInt(row.m_strSubId);
        if (qlm::TextToInt(row.m_strId) == category && subId >= 100 && subId % 100 == element.GetSubtype())
            return true;
    }
    return false;
}

std::vector<CPageEntry> CRun::GetElementPageKinds(CDev& element)
{
    std::vector<CPageEntry> pages;
    // A slot for which GetElementPage gives nothing is left out, and the pages are listed in the
    // order of these calls.
    auto add = [&](int slot) {
        if (const CPageEntry* page = GetElementPage(slot))
            pages.push_back(*page);
    };
    const bool calculated = m_nState != 0;
    // Below partBody the else branch answers for the straight piece, whatever the element's own
    // type. For a body, special parts and unplaced joints offer the joint page only while the run
    // is not calculated; a kit offers it in either state.
    if (CDevSelection::Part() >= CDevSelection::partBody) {
        switch (element.m_nType) {
        case CDev::typeKit:
            add(kLength);
            add(kJoint);
            break;
        case CDev::typeSpecial:
            if (!calculated)
                add(kJoint);
            break;
        case CDev::typeJoint:
            if (element.m_nPlaced == 0 && !calculated)
                add(kJoint);
            break;
        default:
            break;
        }
        const int type = element.m_nType;
        if ((type == CDev::typeStart || type == CDev::typeKit || type == CDev::typeSpecial) && TypeHasVariants(type))
            add(kType);
        if ((type == CDev::typeStart || type == CDev::typeSpecial) && HasFeedPage(element))
            add(kFeed);
    } else {
        add(kLength);
        if (TypeHasVariants(CDev::typeStraight))
            add(kType);
    }
    add(kGroup);
    return pages;
}
