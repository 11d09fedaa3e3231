#pragma once
// Runs of the test range built by hand for the tests of the exchange file:
// elements hung at the port that gives the wanted turn, and the "dev:"
// lines of the file a writer makes.

#include "bom/CExchangeWriter.h"
#include "document/CPavinDoc.h"
#include "platform/base/Utf16.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qlm::test {

struct ExchangeFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    CPavinDoc doc;

    ~ExchangeFixture() override { CDevSelection::Clear(); }

    CTestRangeRun& NewRun(const std::wstring& catalog, const std::wstring& calibre = L"25",
                          const std::wstring& neutral = L"4", const std::wstring& name = L"A")
    {
        auto owned = std::make_unique<CTestRangeRun>(&doc, catalog);
        CTestRangeRun& run = *owned;
        run.SetProp(L"Name", name);
        run.SetProp(L"Calibre", calibre);
        run.SetProp(L"Neutral", neutral);
        run.m_nState = 2;
        doc.AddRun(std::move(owned));
        doc.SetCurrentRun(&run);
        return run;
    }

    // The run's start element: entry port 4 (+x), the code's subtype and
    // end-piece kind.
    static CDev& Start(CRun& run, int subtype, int kind = 0, const std::wstring& ref = L"FEED")
    {
        CDev& start = AddStart(run, ref);
        start.m_nEntryPort = 4;
        start.m_nCode = static_cast<std::uint32_t>(subtype) | (static_cast<std::uint32_t>(kind) << 20);
        return start;
    }

    // The port of the element that its run reads as the turn (1 L, 2 R,
    // 3 U, 4 D) from its parent; -1 when none.
    static int PortForTurn(const CDev& element, int turn)
    {
        for (int port = 0; port < CDev::kPorts; ++port)
            if (port != element.GetParentPort() &&
                element.m_pRun->GetConnectionSide(element, element.GetParentPort(), port, 0) == turn)
                return port;
        return -1;
    }

    // An element hung at the parent's port that makes the turn (0: straight
    // on, along the parent's own direction).
    static CDev& Next(CDev& parent, int type, int length, const std::wstring& ref = L"Void", int turn = 0,
                      std::uint32_t code = 0)
    {
        const int port = turn == 0 ? (parent.m_nType == CDev::typeStart ? parent.m_nEntryPort : ContinuePort(parent))
                                   : PortForTurn(parent, turn);
        EXPECT_GE(port, 0);
        CDev& element = AddChild(parent, port, type, ref);
        element.m_nCode = code;
        element.m_nLength = element.m_nDrawnLength = length;
        return element;
    }
    // Straight on through the element.
    static int ContinuePort(const CDev& element) { return element.m_nEntryPort; }

    static std::vector<std::string> Lines(const std::string& bytes)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", start);
            lines.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 2;
        }
        return lines;
    }
    static std::vector<std::string> DevLines(CRun& run, bool bim = false)
    {
        CExchangeWriter writer(run, bim);
        std::vector<std::string> devices;
        for (const std::string& line : Lines(writer.WriteBytes()))
            if (line.starts_with("dev:"))
                devices.push_back(line);
        return devices;
    }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
};

} // namespace qlm::test
