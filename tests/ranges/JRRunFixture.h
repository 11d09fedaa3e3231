#pragma once
// JR runs on the sample catalogue for the tests of the JR run class and its
// calculation: runs of a catalogue, Calibre and neutral, tables with another
// housing height or split rows of a test's own, and elements hung into a
// run.

#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/headless/CHeadlessHost.h"
#include "ranges/CRunJR.h"
#include "runs/CDevSelection.h"
#include "runs/CRangeTables.h"

#include "RangeTestApp.h"
#include "support/RunBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qlm::test {

class JRRunFixture : public ::testing::Test {
protected:
    ~JRRunFixture() override { CDevSelection::Clear(); }

    // A run owned by the fixture (in the fixture's document with `inDocument`).
    CRunJR& NewRun(std::wstring_view catalog = L"JRA", const std::wstring& calibre = L"16",
                   const std::wstring& neutral = L"4", bool inDocument = false)
    {
        m_runs.push_back(CreateRunForCatalog(catalog, inDocument ? &m_doc : nullptr));
        auto& run = dynamic_cast<CRunJR&>(*m_runs.back());
        run.SetProp(L"Calibre", calibre);
        run.SetProp(L"Neutral", neutral);
        return run;
    }

    // Gives the run its own copy of its tables with every housing of that
    // height.
    static void SetHousingHeight(CRunJR& run, int height)
    {
        CRangeTables copy = *run.GetRangeTables();
        for (CHousingRow& row : copy.m_arrHousings)
            row.m_nHeight = height;
        run.SetRangeTables(std::make_shared<const CRangeTables>(std::move(copy)));
    }

    // Gives the run its own copy of its tables whose split table starts with
    // the rows (pattern, LEG1 .. LEG6).
    static void AddSplitRows(CRunJR& run, const std::vector<std::vector<std::wstring>>& rows)
    {
        CRangeTables copy = *run.GetRangeTables();
        std::vector<CSplitRow> added;
        for (const auto& cells : rows) {
            CSplitRow row;
            row.m_strPartRef = cells[0];
            row.m_strPartRef.resize(22, L' ');
            for (std::size_t i = 1; i < cells.size() && i <= 6; ++i)
                row.m_strLeg[i - 1] = cells[i];
            added.push_back(std::move(row));
        }
        copy.m_arrSplitRows.insert(copy.m_arrSplitRows.begin(), added.begin(), added.end());
        run.SetRangeTables(std::make_shared<const CRangeTables>(std::move(copy)));
    }

    // The run's start element as a connection unit of the subtype and form.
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

    // A 22-character template: the text followed by blanks.
    static std::wstring Padded(const std::wstring& text, std::size_t length = 22)
    {
        std::wstring padded = text;
        if (padded.size() < length)
            padded.resize(length, L' ');
        return padded;
    }

    CHeadlessHost m_host;
    CRangeTestApp m_app;
    CPavinDoc m_doc;
    std::vector<std::unique_ptr<CRun>> m_runs;
};

} // namespace qlm::test
