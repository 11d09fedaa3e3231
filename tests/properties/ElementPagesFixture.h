#pragma once
// The element pages' fixture: a document with runs of the test range whose
// page lists hold the pages under test, elements shown as the design view
// shows them (selection, then the element's own show message).

#include "PropWindowFixture.h"

#include "document/CDimension.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CElementPage.h"
#include "runs/CDevSelection.h"
#include "support/RunBuilder.h"

#include <string>
#include <vector>

namespace qlm::test {

// A test-range run that lists, like the ranges, the phase page for a start
// element (and here for a straight too), the riser page for a kit, the
// elbow page for an elbow, the
// mounting page for a special element of subtype 4 or 5, the length page in
// mode 6 for a special element of subtype 6 and the option page where the
// run answers a special-element state.
class CElementRun : public CPagedRun {
public:
    CElementRun(CPavinDoc* document, std::wstring catalog) : CPagedRun(document, std::move(catalog))
    {
        m_elementPages[7] = CPageEntry{PageKind::Mounting};
        m_elementPages[8] = CPageEntry{PageKind::Riser};
        m_elementPages[9] = CPageEntry{PageKind::Option};
        // The special elements and the centre feed the pages show are
        // variants of the table (the type page would otherwise choose its
        // default for them).
        auto tables = MakeTestRangeTables();
        for (const wchar_t* subtype : {L"4", L"5", L"6"})
            tables->m_arrDevTypes.push_back({L"8", subtype, std::wstring(L"SPECIAL-") + subtype, L""});
        tables->m_arrDevTypes.push_back({L"0", L"6", L"FEED-CENTRE", L""});
        SetRangeTables(tables);
    }
    // The elbow page's mode; the mounting sides: whether a third exists and
    // the default.
    int m_nElbowMode = 0;
    bool m_bThirdSide = false;
    int m_nDefaultSide = 0;
    int GetMountSide(const CDev& element, int request) const override
    {
        if (request < 0)
            return m_bThirdSide ? 2 : 0;
        const std::wstring* mount = element.GetProp(L"MOUNT");
        if (!mount || mount->empty())
            return m_nDefaultSide;
        if (*mount == L"L")
            return 1;
        if (*mount == L"R")
            return 0;
        return m_nDefaultSide == 0 ? 1 : 0;
    }
    // Pages a test adds before the group page of a selected body.
    std::vector<CPageEntry> m_extraPages;
    std::vector<CPageEntry> GetElementPageKinds(CDev& element) override
    {
        std::vector<CPageEntry> pages = CRun::GetElementPageKinds(element);
        if (CDevSelection::Part() < CDevSelection::partBody)
            return pages;
        pages.insert(pages.end() - 1, m_extraPages.begin(), m_extraPages.end());
        // Inserts the page of the slot before the group page, in the mode.
        auto insert = [&](int slot, int mode = 0) {
            pages.insert(pages.end() - 1, *GetElementPage(slot));
            pages[pages.size() - 2].mode = mode;
        };
        if (element.m_nType == CDev::typeStart || element.m_nType == CDev::typeStraight)
            insert(6);
        if (element.m_nType == CDev::typeKit)
            insert(8);
        if (CheckSpecialElement(&element) != 0)
            insert(9);
        if (element.m_nType == CDev::typeElbow)
            insert(3, m_nElbowMode);
        if (element.m_nType == CDev::typeSpecial && (element.GetSubtype() == 4 || element.GetSubtype() == 5))
            insert(7);
        if (element.m_nType == CDev::typeSpecial && element.GetSubtype() == 6)
            insert(0, 6);
        return pages;
    }
};

struct ElementPages : PropWindowFixture {
    CElementRun* run = nullptr;
    CDev* start = nullptr;

    // A run of the catalogue: a start element and a straight of 3000 mm at
    // its port 4.
    CDev& MakeRun(const wchar_t* catalog = L"JTA")
    {
        auto owned = std::make_unique<CElementRun>(doc.get(), catalog);
        run = owned.get();
        doc->AddRun(std::move(owned));
        start = &AddStart(*run);
        return AddLength(*start, 3000);
    }
    CDev& AddLength(CDev& parent, int length, int type = CDev::typeStraight)
    {
        CDev& child = AddChild(parent, 4, type);
        child.m_nLength = child.m_nDrawnLength = length;
        return child;
    }
    // Shows the element with its port (part 0, its link to the parent) or
    // its body selected; answers the page of that class, null when not
    // listed.
    CPropPage* Show(CDev& element, int part, const wchar_t* className)
    {
        Open().SetPinned(true);
        CDevSelection::Set(&element, part);
        element.NotifyPropWindow(CPropWindowLink::msgShow);
        host.PumpMessages();
        CPropDialog& window = *CPropDialog::Get();
        for (std::size_t i = 0; i < window.GetPages().size(); ++i)
            if (auto* page = dynamic_cast<CElementPage*>(window.GetPages()[i]); page && page->ClassName() == className) {
                // (A run whose neutral the test range does not list shows
                // no tabs; its pages are made all the same.)
                window.SelectPage(static_cast<int>(i));
                return page;
            }
        return nullptr;
    }
    std::vector<std::wstring> Classes() const
    {
        std::vector<std::wstring> names;
        for (CPropPage* page : CPropDialog::Get()->GetPages())
            names.push_back(dynamic_cast<CElementPage&>(*page).ClassName());
        return names;
    }
    void Enter(CPropPage& page, int id, const std::wstring& text)
    {
        CHeadlessUser::TypeDlgItem(page, id, text);
        CHeadlessUser::PressKey(*page.GetDlgItem(id), VK_RETURN);
    }
    std::wstring Len(double mm) const { return doc->GetUnitSystem().FormatCompound(mm); }
    int Steps() const { return doc->GetUndoManager().GetCount(); }
};

} // namespace qlm::test
