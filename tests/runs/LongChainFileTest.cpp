// A calculated chain far longer than a user draws by hand, saved to a file
// and opened again: the calculation's joints make its tree nest more than
// twice as deep as it has drawn elements.

#include "document/CPavinDoc.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/DrawnRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// What the file keeps of each element along the chain from the start, the
// start included (the references are left out: a generic one is read back
// as the reading run names it).
struct Kept {
    int type;
    int length;
    int placed;
    int entryPort;
    bool operator==(const Kept&) const = default;
};

std::vector<Kept> AlongTheChain(const CRun& run)
{
    const CDev* at = nullptr;
    for (const auto& dev : run.GetElements())
        if (dev->m_nPlaced != 0 && !dev->GetParent() && dev->m_nType == CDev::typeStart)
            at = dev.get();
    std::vector<Kept> kept;
    for (std::size_t left = run.GetElements().size(); at && left > 0; --left) {
        kept.push_back({at->m_nType, at->m_nLength, at->m_nPlaced, at->m_nEntryPort});
        const CDev* next = nullptr;
        for (int port = 0; port < CDev::kPorts && !next; ++port)
            if (port != at->GetParentPort())
                next = at->m_pNeighbour[static_cast<std::size_t>(port)];
        at = next;
    }
    return kept;
}

TEST(LongChainFile, ACalculatedChainOfTenThousandElementsIsSavedAndOpenedAgain)
{
    CHeadlessHost host;
    CDesignTestApp app;
    RecordingContext engine;
    app.m_pDbfContext = &engine.Context();
    TempDir folder;
    const std::wstring path = folder.File(L"chain.run");

    CPavinDoc doc;
    CTestRangeRun& run = AddDrawnRun(
        doc, 10000, [](int i) { return i % 2 == 0 ? 2 : 4; }, [](int i) { return 5700 + (i % 7) * 130; });
    ASSERT_EQ(run.Compute(0), 1);
    ASSERT_NE(run.m_nState, 0);
    const std::vector<Kept> chain = AlongTheChain(run);
    ASSERT_GT(chain.size(), 20000u);
    ASSERT_TRUE(doc.OnSaveDocument(path));

    CPavinDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    ASSERT_EQ(reopened.GetRunCount(), 1);
    EXPECT_EQ(reopened.GetRun(0)->GetElements().size(), run.GetElements().size());
    EXPECT_TRUE(AlongTheChain(*reopened.GetRun(0)) == chain) << "the chain came back changed";
}

} // namespace
