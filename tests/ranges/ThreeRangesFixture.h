#pragma once
// Runs of ranges JHF, JX and JN on the sample catalogue, drawn in code: a
// plain start piece and elements hung in a line, each with its boxes, its
// generic reference and its length booked, so that the run's own Compute
// calculates them with the range's engine. Also the bill of materials as a
// map of trimmed references to quantities.

#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/base/TextUtil.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDevSelection.h"
#include "document/CPageEntry.h"

#include "RangeTestApp.h"
#include "support/RunBuilder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qlm::test {

class ThreeRangesFixture : public ::testing::Test {
protected:
    ~ThreeRangesFixture() override { CDevSelection::Clear(); }

    // A run of the catalogue code with its Calibre and neutral, owned by the
    // fixture; with `start` it has its plain start piece.
    template <typename Run>
    Run& NewRun(std::wstring_view catalog, const std::wstring& calibre, const std::wstring& neutral, bool start = true)
    {
        m_runs.push_back(CreateRunForCatalog(catalog, nullptr));
        auto& run = dynamic_cast<Run&>(*m_runs.back());
        run.SetProp(L"Calibre", calibre);
        run.SetProp(L"Neutral", neutral);
        if (start) {
            CDev& origin = AddStart(run, run.GetDeviceLabel(CDev::typeStart, 0));
            origin.m_nCode = origin.m_nBaseCode = 0;
            Boxes(origin);
        }
        return run;
    }

    // An element of the type hung at the port of the parent, drawn as the
    // user draws it: generic reference, orientation 16, its length booked
    // as linear length of its straight variant.
    static CDev& Link(CRun& run, CDev& parent, int port, int type, int length, int variant = 0, int subtype = 0)
    {
        CDev& element = AddChild(parent, port, type, run.GetDeviceLabel(type, subtype));
        element.m_nCode = element.m_nBaseCode =
            static_cast<std::uint32_t>(subtype) | (static_cast<std::uint32_t>(variant) << 8);
        element.m_nLength = element.m_nDrawnLength = length;
        element.m_nOrientation = 16;
        Boxes(element);
        run.AddLinearLength(element.m_strCalibre, length, variant);
        return element;
    }

    static void Boxes(CDev& element)
    {
        for (int slot = 0; slot < CDev::kStoredBoxes; ++slot)
            if (!element.GetBox(slot))
                element.CreateBox(slot);
    }

    // The bill of materials: trimmed reference to quantity.
    static std::map<std::wstring, int> Bom(const CRun& run)
    {
        std::map<std::wstring, int> lines;
        const CBillOfMaterials& bill = run.GetBill();
        for (int row = 0; row < bill.RowCount(); ++row)
            if (const CBOMRow* line = bill.GetRow(row); line && !qlm::Trim(line->m_strRef).empty())
                lines[qlm::Trim(line->m_strRef)] += line->m_nQuantity;
        return lines;
    }

    static int Count(const std::map<std::wstring, int>& bom, const std::wstring& reference)
    {
        const auto it = bom.find(reference);
        return it == bom.end() ? 0 : it->second;
    }

    // The bill of materials without its line of that reference (the
    // automatic supports, whose count is the run core's business).
    static std::map<std::wstring, int> Without(std::map<std::wstring, int> bom, const std::wstring& reference)
    {
        bom.erase(reference);
        return bom;
    }

    // The element page slots of a page list.
    static std::vector<int> PageSlots(const CRun& run, const std::vector<CPageEntry>& pages)
    {
        std::vector<int> found;
        for (const CPageEntry& page : pages)
            for (int slot = 0; slot < CRun::kElementPageSlots; ++slot)
                if (const CPageEntry* own = run.GetElementPage(slot); own && own->SamePage(page))
                    found.push_back(slot);
        return found;
    }

    // The pages of the slots, as a base list.
    static std::vector<CPageEntry> Pages(const CRun& run, std::initializer_list<int> slots)
    {
        std::vector<CPageEntry> pages;
        for (const int slot : slots)
            pages.push_back(*run.GetElementPage(slot));
        return pages;
    }

    // The bill of materials as text, for failure messages.
    static std::string Describe(const std::map<std::wstring, int>& bom)
    {
        std::string text;
        for (const auto& [reference, quantity] : bom)
            text += "[" + qlm::Narrow(reference) + "] x" + std::to_string(quantity) + "\n";
        return text;
    }

    CHeadlessHost m_host;
    CRangeTestApp m_app;
    CPavinDoc m_doc;
    std::vector<std::unique_ptr<CRun>> m_runs;
};

} // namespace qlm::test
