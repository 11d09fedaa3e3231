#pragma once
// JS runs on the sample catalogue for the tests of the JS operations: runs of
// a catalogue code, Calibre and neutral, and elements hung into a run.

#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/headless/CHeadlessHost.h"
#include "ranges/CRunJS.h"
#include "runs/CDevSelection.h"

#include "RangeTestApp.h"
#include "support/RunBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qlm::test {

class JSRunFixture : public ::testing::Test {
protected:
    ~JSRunFixture() override { CDevSelection::Clear(); }

    // A run owned by the fixture (in the fixture's document with `inDocument`).
    CRunJS& NewRun(std::wstring_view catalog = L"JSA", const std::wstring& calibre = L"40",
                   const std::wstring& neutral = L"4", bool inDocument = false)
    {
        m_runs.push_back(CreateRunForCatalog(catalog, inDocument ? &m_doc : nullptr));
        auto& run = dynamic_cast<CRunJS&>(*m_runs.back());
        run.SetProp(L"Calibre", calibre);
        run.SetProp(L"Neutral", neutral);
        return run;
    }

    // The run's start element of that subtype.
    static CDev& Start(CRun& run, int subtype = 0)
    {
        CDev& start = AddStart(run);
        start.m_nCode = start.m_nBaseCode = static_cast<std::uint32_t>(subtype);
        return start;
    }

    // An element of the type and subtype hung at the port of the parent.
    static CDev& Hang(CDev& parent, int type, int subtype = 0, int length = 0, int port = 4)
    {
        CDev& element = AddChild(parent, port, type);
        element.m_nCode = element.m_nBaseCode = static_cast<std::uint32_t>(subtype);
        element.m_nLength = element.m_nDrawnLength = length;
        return element;
    }

    static void SetVariant(CDev& element, int variant)
    {
        element.m_nCode = (element.m_nCode & ~CDev::kVariantBits) | (static_cast<std::uint32_t>(variant) << 8);
        element.m_nBaseCode = element.m_nCode;
    }

    CHeadlessHost m_host;
    CRangeTestApp m_app;
    CPavinDoc m_doc;
    std::vector<std::unique_ptr<CRun>> m_runs;
};

} // namespace qlm::test
