#pragma once
// The page list a range builds for the selected element: the base pages up
// to the group page (each with mark 0), the range's pages appended with
// their marks, the group page last (mark 0) and empty entries up to the
// run's number of element page slots.

#include "runs/CPlaceholderPage.h"
#include "runs/CRun.h"

#include <array>
#include <utility>
#include <vector>

class ElementPageList {
public:
    using PageList = std::array<CPlaceholderPage*, CRun::kElementPageSlots>;
    static constexpr int kGroupSlot = 4;

    ElementPageList(const CRun& run, const std::vector<CPlaceholderPage*>& basePages)
        : m_run(run), m_pGroup(run.GetElementPage(kGroupSlot))
    {
        for (CPlaceholderPage* page : basePages) {
            if (!page || page == m_pGroup)
                break;
            page->m_nMark = 0;
            m_list.push_back(page);
        }
    }

    // Appends the page of the slot with the mark (nothing for an empty
    // slot or a full list); the page appended, or null.
    CPlaceholderPage* Add(int slot, int mark)
    {
        CPlaceholderPage* page = m_run.GetElementPage(slot);
        if (!page || m_list.size() + 1 >= static_cast<std::size_t>(CRun::kElementPageSlots))
            return nullptr;
        page->m_nMark = mark;
        m_list.push_back(page);
        return page;
    }

    // The page of the slot, when it is the last entry, and the one just
    // appended change places.
    void SwapWithPrevious(int slot)
    {
        const std::size_t n = m_list.size();
        if (n >= 2 && m_list[n - 2] == m_run.GetElementPage(slot) && m_list[n - 2])
            std::swap(m_list[n - 2], m_list[n - 1]);
    }

    PageList Finish()
    {
        if (m_pGroup) {
            m_pGroup->m_nMark = 0;
            m_list.push_back(m_pGroup);
        }
        PageList pages{};
        for (std::size_t i = 0; i < m_list.size() && i < pages.size(); ++i)
            pages[i] = m_list[i];
        return pages;
    }

    // The base pages of the element as the page list takes them.
    static std::vector<CPlaceholderPage*> BasePages(CRun& run, CDev& element)
    {
        std::vector<CPlaceholderPage*> base;
        for (CPropPage* page : run.CRun::GetElementDialogs(element))
            base.push_back(dynamic_cast<CPlaceholderPage*>(page));
        return base;
    }

    // The pages of a list, without its empty entries.
    static std::vector<CPropPage*> Dialogs(const PageList& pages)
    {
        std::vector<CPropPage*> dialogs;
        for (CPlaceholderPage* page : pages)
            if (page)
                dialogs.push_back(page);
        return dialogs;
    }

private:
    const CRun& m_run;
    CPlaceholderPage* m_pGroup;
    std::vector<CPlaceholderPage*> m_list;
};
