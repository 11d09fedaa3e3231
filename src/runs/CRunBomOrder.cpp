// The order of a calculated run's bill of materials: the parts in the order
// of the path, the numbered articles of JT runs last, the members of a group
// together.

#include "runs/CRun.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CDev.h"
#include "runs/ElementPrefetch.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr int kFirstGroup = 1;
constexpr int kLastGroup = 500;
// The path's elements are placed this many steps behind the walk: the walk
// asks for an element's reference object as it meets it, and for the
// reference's characters half-way, so that both are there when the element
// is placed.
constexpr std::size_t kPlaceBehind = 4;
constexpr std::size_t kTextBehind = kPlaceBehind / 2;

// The row's group number (the grid's group column).
int GroupOfRow(const CBillOfMaterials& bill, int row)
{
    const CBOMRow* item = bill.GetRow(row);
    return item ? CBillOfMaterials::GroupOf(item->m_strRef) : 0;
}

} // namespace

bool CRun::IsNumberedReference(std::wstring_view reference)
{
    const std::size_t end = reference.find_last_not_of(L' ');
    if (end == std::wstring_view::npos)
        return false;
    reference = reference.substr(0, end + 1);
    const std::size_t from = reference.size() >= 4 && reference.starts_with(L"JTB") ? 3 : 0;
    for (std::size_t i = from; i < reference.size(); ++i)
        if (reference[i] < L'0' || reference[i] > L'9')
            return false;
    return true;
}

void CRun::PostProcessBom()
{
    CBillOfMaterials& bill = *m_pBill;
    const int last = bill.GetItemCount() - 1;

    // Numbered articles go to the end, in their order.
    if (ModelTraitsOf(m_strCatalog).numberedArticlesLast) {
        int end = last;
        for (int row = last; row >= 1; --row) {
            const CBOMRow* item = std::as_const(bill).GetRow(row);
            if (item && IsNumberedReference(item->m_strRef))
                bill.MoveRow(row, end--);
        }
    }

    // The others follow the path.
    int next = 1;
    // The rows above `next` stay where they are: a reference met before has
    // its row there already, or none, and is passed over (so is an element
    // the path comes to again). A bill has few rows for many elements.
    std::unordered_set<std::wstring_view> met;
    auto place = [&](const CDev& dev) {
        if (!met.insert(dev.m_strRef).second || IsNumberedReference(dev.m_strRef))
            return;
        const int row = bill.FindRow(dev.m_strRef);
        if (row < next)
            return;
        if (row > next)
            bill.MoveRow(row, next);
        ++next;
    };
    std::array<const CDev*, kPlaceBehind> behind{};
    std::size_t walked = 0;
    for (CDev* dev = NextPathElement(true, true); dev; dev = NextPathElement(false, true), ++walked) {
        qlm::PrefetchReference(*dev);
        if (walked >= kTextBehind)
            qlm::PrefetchReferenceText(*behind[(walked - kTextBehind) % kPlaceBehind]);
        const CDev*& slot = behind[walked % kPlaceBehind];
        if (walked >= kPlaceBehind)
            place(*slot);
        slot = dev;
    }
    for (std::size_t i = walked > kPlaceBehind ? walked - kPlaceBehind : 0; i < walked; ++i)
        place(*behind[i % kPlaceBehind]);

    // The members of a group gather behind its first row.
    std::unordered_map<int, int> lastOfGroup;
    for (int row = 1; row <= last; ++row) {
        const int group = GroupOfRow(bill, row);
        if (group < kFirstGroup || group > kLastGroup)
            continue;
        const auto found = lastOfGroup.find(group);
        if (found == lastOfGroup.end()) {
            lastOfGroup.emplace(group, row);
            continue;
        }
        const int target = found->second + 1;
        if (row > target) {
            bill.MoveRow(row, target);
            for (auto& [other, position] : lastOfGroup)
                if (position >= target)
                    ++position;
        }
        found->second = target;
    }
    bill.NumberItems(1);
}
