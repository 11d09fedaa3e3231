#pragma once
// The page list a range builds for the selected element: the base pages up
// to the group page (each with mark 0), the range's pages appended with
// their marks, the group page last (mark 0); at most the run's number of
// element page slots less one before the group page.

#include "document/CPageEntry.h"
#include "runs/CRun.h"

#include <utility>
#include <vector>

class ElementPageList {
public:
    using PageList = std::vector<CPageEntry>;
    static constexpr int kGroupSlot = 4;

    ElementPageList(const CRun& run, const PageList& basePages) : m_run(run), m_pGroup(run.GetElementPage(kGroupSlot))
    {
        for (const CPageEntry& page : basePages) {
            if (m_pGroup && page.SamePage(*m_pGroup))
                break;
            m_list.push_back(page);
            m_list.back().mark = 0;
        }
    }

    // Appends the page of the slot with the mark (nothing for an empty
    // slot or a full list); whether it was appended.
    bool Add(int slot, int mark)
    {
        const CPageEntry* page = m_run.GetElementPage(slot);
        if (!page || m_list.size() + 1 >= static_cast<std::size_t>(CRun::kElementPageSlots))
            return false;
        m_list.push_back(*page);
        m_list.back().mark = mark;
        return true;
    }

    // The page of the slot, when it is the entry before the last, and the
    // one just appended change places.
    void SwapWithPrevious(int slot)
    {
        const std::size_t n = m_list.size();
        const CPageEntry* page = m_run.GetElementPage(slot);
        if (n >= 2 && page && m_list[n - 2].SamePage(*page))
            std::swap(m_list[n - 2], m_list[n - 1]);
    }

    PageList Finish()
    {
        if (m_pGroup) {
            m_list.push_back(*m_pGroup);
            m_list.back().mark = 0;
        }
        return std::move(m_list);
    }

private:
    const CRun& m_run;
    const CPageEntry* m_pGroup;
    PageList m_list;
};
