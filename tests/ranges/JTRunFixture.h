#pragma once
// JT runs on the sample catalogue for the tests of the JT element
// operations: runs of a catalogue, Calibre and neutral, tables with another
// housing height, and feed units and elements hung into a run.

#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/headless/CHeadlessHost.h"
#include "ranges/CRunJT.h"
#include "runs/CDevSelection.h"
#include "runs/CRangeTables.h"

#include "RangeTestApp.h"
#include "support/RunBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qlm::test {

class JTRunFixture : public ::testing::Test {
protected:
    ~JTRunFixture() override { CDevSelection::Clear(); }

    // A run owned by the fixture (in the fixture's document with `inDocument`).
    CRunJT& NewRun(std::wstring_view catalog = L"JTA", const std::wstring& calibre = L"25",
                   const std::wstring& neutral = L"4", bool inDocument = false)
    {
        m_runs.push_back(CreateRunForCatalog(catalog, inDocument ? &m_doc : nullptr));
        auto& run = dynamic_cast<CRunJT&>(*m_runs.back());
        run.SetProp(L"Calibre", calibre);
        run.SetProp(L"Neutral", neutral);
        return run;
    }

    // Gives the run its own copy of its tables with every housing of that
    // height.
    static void SetHousingHeight(CRunJT& run, int height)
    {
        CRangeTables copy = *run.GetRangeTables();
        for (CHousingRow& row : copy.m_arrHousings)
            row.m_nHeight = height;
        run.SetRangeTables(std::make_shared<const CRangeTables>(std::move(copy)));
    }

    // The run's start element as a feed unit of the subtype and connection
    // form.
    static CDev& Feed(CRun& run, int subtype, int form = 0)
    {
        CDev& feed = AddStart(run);
        feed.m_nCode = static_cast<std::uint32_t>(subtype) | (static_cast<std::uint32_t>(form) << 20);
        return feed;
    }

    // An element of the type and subtype hung at port 4 of the parent.
    static CDev& Hang(CDev& parent, int type, int subtype = 0, int length = 0)
    {
        CDev& element = AddChild(parent, 4, type);
        element.m_nCode = static_cast<std::uint32_t>(subtype);
        element.m_nLength = element.m_nDrawnLength = length;
        return element;
    }

    static std::wstring Prop(const CDev& element, const wchar_t* name)
    {
        const std::wstring* value = element.GetProp(name);
        return value ? *value : std::wstring(L"<none>");
    }

    CHeadlessHost m_host;
    CRangeTestApp m_app;
    CPavinDoc m_doc;
    std::vector<std::unique_ptr<CRun>> m_runs;
};

} // namespace qlm::test
